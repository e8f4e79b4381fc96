// Walks through the suite's screens on the current virtual screen and writes a
// screenshot of each: SuiteTour.exe OUTPUT-FOLDER. Files are named
// <screen>-<size>.bmp (e.g. today-240x320.bmp); the run script turns them into PNGs.
#include <cstdio>
#include <string>

#include "PanelRun.h"
#include "e2e.h"

using namespace e2e;

namespace {

std::wstring g_out;
std::wstring g_size;

void Shot(const wchar_t* name)
{
    // Every window has finished painting once the screen stops changing.
    const SIZE size = ScreenSize();
    SettledCapture(RECT{0, 0, size.cx, size.cy}, 200, 3000);
    std::wstring path = g_out + name + L"-" + g_size + L".bmp";
    if (SaveScreenBmp(path))
        std::printf("wrote %s\n", Narrow(path).c_str());
    else
        std::printf("could not write %s\n", Narrow(path).c_str());
}

bool Exists(const std::wstring& path)
{
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

HWND WaitForProcessWindow(const Process& process, DWORD timeoutMs = 8000)
{
    HWND found = nullptr;
    WaitUntil([&] {
        std::vector<HWND> windows = WindowsOfProcess(process.Id());
        found = windows.empty() ? nullptr : windows.front();
        return found != nullptr;
    }, timeoutMs);
    return found;
}

// One of Wine's own programs, started from the system's search path.
bool StartSystemProgram(Process& process, const wchar_t* name)
{
    const std::wstring path = SystemProgram(name);
    return !path.empty() && process.Start(path) && WaitForProcessWindow(process) != nullptr;
}

enum class PanelState { Normal, Pressed, Focus, Hold };

// The task switcher over the sample applications: as it opens, with a row held
// down, with the keyboard focus moved by the direction pad, and with the hold menu.
void ShowPanel(const std::wstring& flipdeck, PanelState state, const wchar_t* name = L"panel")
{
    Process panel;
    HWND window = nullptr;
    if (!panel.Start(flipdeck) || (window = WaitForProcessWindow(panel)) == nullptr)
        return;
    panel.WaitIdle();
    const RECT rc = WindowRect(window);
    // Row 0 is Today; the layout's rows do not depend on how many follow.
    const Rect row = ExpectedPanelLayout(2).rows[2];
    const POINT secondTask{rc.left + (row.left + row.right) / 2, rc.top + (row.top + row.bottom) / 2};
    switch (state) {
    case PanelState::Normal:
        Shot(name);
        break;
    case PanelState::Pressed:
        MoveTo(secondTask);
        Press(secondTask);
        Shot(L"panel-pressed");
        break;
    case PanelState::Focus:
        KeyPress(VK_DOWN);
        KeyPress(VK_DOWN);
        KeyPress(VK_DOWN);
        Shot(L"panel-focus");
        break;
    case PanelState::Hold:
        MoveTo(secondTask);
        Press(secondTask);
        WaitUntil([] {
            HWND menu = ::FindWindowW(L"#32768", nullptr);
            return menu && ::IsWindowVisible(menu);
        }, 3000);
        Shot(L"panel-hold");
        KeyPress(VK_ESCAPE);
        break;
    }
    panel.Kill();
    Release(POINT{0, 0});
}

// The process monitor: the CPU view, the memory view, and sorted by name.
void ShowMonitor(const std::wstring& gaugewell)
{
    const UINT ID_VIEW_MEMORY = 32785;
    std::wstring rows = ScratchPath(L"tour-rows.txt");
    ::SetEnvironmentVariableW(L"GAUGEWELL_ROWS_LOG", rows.c_str());
    Process monitor;
    if (!monitor.Start(gaugewell))
        return;
    HWND frame = WaitForWindow(nullptr, L"Gaugewell", 10000);
    // The rows file is replaced after each merge: its text tells where the list is.
    auto text = [&] {
        std::string all;
        for (const std::string& line : ReadLines(rows))
            all += line + "\n";
        return all;
    };
    std::string first;
    if (!frame || !WaitUntil([&] { return !(first = text()).empty(); }, 8000))
        return;
    // The second merge measures a full cycle.
    WaitUntil([&] { return text() != first; }, 5000);
    Shot(L"gaugewell-cpu");
    ::PostMessageW(frame, WM_COMMAND, ID_VIEW_MEMORY, 0);
    WaitUntil([&] { return text().compare(0, 8, "VIEW mem") == 0; }, 5000);
    Shot(L"gaugewell-memory");
    std::string before = text();
    // The "Process" header cell sorts by name.
    int s = ScreenScale();
    POINT header{40 * s, 33 * s};
    ::ClientToScreen(frame, &header);
    Tap(header);
    WaitUntil([&] { return text() != before; }, 5000);
    Shot(L"gaugewell-sorted");
    monitor.Kill();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::printf("usage: SuiteTour OUTPUT-FOLDER\n");
        return 2;
    }
    g_out = Widen(argv[1]);
    if (!g_out.empty() && g_out.back() != L'\\')
        g_out += L'\\';
    SIZE screen = ScreenSize();
    g_size = std::to_wstring(screen.cx) + L"x" + std::to_wstring(screen.cy);

    // The tour shows every program with its default settings.
    ResetSuiteRegistry();
    Shell shell;
    if (!shell.Start()) {
        std::printf("the stand-in shell did not start\n");
        return 1;
    }
    Shot(L"today");

    TestApp apps;
    apps.Start({{L"Notes"}, {L"Calendar"}, {L"Contacts"}, {L"Inbox"}, {L"Pocket Word"}});
    Shot(L"apps");

    std::wstring flipdeck = ProgramPath(L"Flipdeck.exe");
    if (Exists(flipdeck)) {
        ShowPanel(flipdeck, PanelState::Normal);
        ShowPanel(flipdeck, PanelState::Pressed);
        ShowPanel(flipdeck, PanelState::Focus);
        ShowPanel(flipdeck, PanelState::Hold);
    }

    // The skinned message box, shown by its probe with the tick box.
    std::wstring probe = ProgramPath(L"MsgBoxProbe.exe");
    if (Exists(probe)) {
        Process box;
        HWND window = nullptr;
        if (box.Start(probe, L"style=0x34 tick=1 ticked=1 caption=Gaugewell "
                             L"\"text=Terminate the selected process? Unsaved data in it will be lost.\"") &&
            (window = WaitForProcessWindow(box)) != nullptr) {
            WaitUntil([&] {
                RECT rc = WindowRect(window);
                return rc.right - rc.left == 236 * ScreenScale();
            });
            Shot(L"msgbox");
        }
        box.Kill();
    }
    // Wine's own programs as tasks, notepad holding typed text; the process
    // monitor below lists them too.
    Process notepad, winemine;
    if (StartSystemProgram(winemine, L"winemine.exe") && StartSystemProgram(notepad, L"notepad.exe")) {
        HWND page = ::FindWindowExW(WaitForProcessWindow(notepad), nullptr, L"Edit", nullptr);
        RECT rc = page ? WindowRect(page) : RECT{};
        if (page && RealTap(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}))
            RealType("Shopping list: eggs, flour");
        if (Exists(flipdeck))
            ShowPanel(flipdeck, PanelState::Normal, L"panel-wineapps");
    }

    std::wstring gaugewell = ProgramPath(L"Gaugewell.exe");
    if (Exists(gaugewell))
        ShowMonitor(gaugewell);
    notepad.Kill();
    winemine.Kill();

    // The options program as "Add to Exception" opens it: a new record for a title.
    std::wstring options = ProgramPath(L"FD Option.exe");
    if (Exists(options)) {
        WriteRegistryString(L"Software\\ZANDREL\\Velmora\\Flipdeck", L"Task Ignore", L"Pocket Word");
        Process editor;
        HWND window = nullptr;
        if (editor.Start(options) && (window = WaitForWindow(nullptr, L"FD Option", 8000)) != nullptr &&
            WaitUntil([&] { return ::IsWindowVisible(window) != FALSE; })) {
            editor.WaitIdle();
            Shot(L"fdoption");
        }
        editor.Kill();
    }
    return 0;
}

// Walks through the suite's screens on the current virtual screen and writes a
// screenshot of each: SuiteTour.exe OUTPUT-FOLDER. Files are named
// <screen>-<size>.bmp (e.g. today-240x320.bmp); the run script turns them into PNGs.
#include <cstdio>
#include <string>

#include "e2e.h"

using namespace e2e;

namespace {

std::wstring g_out;
std::wstring g_size;

void Shot(const wchar_t* name)
{
    // Let every window finish painting before the capture.
    ::Sleep(300);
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
        Process panel;
        if (panel.Start(flipdeck) && WaitForProcessWindow(panel)) {
            panel.WaitIdle();
            Shot(L"panel");
        }
        panel.Kill();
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
    return 0;
}

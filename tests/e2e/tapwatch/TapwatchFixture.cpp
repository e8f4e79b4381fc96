/*
 * Prepares one Tapwatch run for a test and reads back its effects: a recorder in a private folder
 * notes what gestures start, and the shell's log shows which button messages got through.
 * Attachment is read from the registry, detachment from a property on the taskbar. A failed ASSERT
 * in these helpers returns from the helper only, so the calling test goes on.
 */
#include "TapwatchFixture.h"

#include <tlhelp32.h>

namespace tapwatch_e2e {

bool PrivateFolder::Create(const std::wstring& name)
{
    m_folder = e2e::ScratchPath(name) + L"\\";
    ::CreateDirectoryW(m_folder.c_str(), nullptr);
    ::DeleteFileW(Path(L"switcher.log").c_str()); // scratch names repeat across Wine sessions
    // The recorder takes the switcher's name, so a start from this folder lands in the log that
    // Starts() reads.
    return ::CopyFileW(e2e::ProgramPath(L"Tapwatch.exe").c_str(), Path(L"Tapwatch.exe").c_str(), FALSE) &&
           ::CopyFileW(e2e::ProgramPath(L"TapwatchHook.dll").c_str(), Path(L"TapwatchHook.dll").c_str(), FALSE) &&
           ::CopyFileW((e2e::DriverDir() + L"switcher_recorder.exe").c_str(), Path(L"Flipdeck.exe").c_str(), FALSE);
}

bool PrivateFolder::WaitForStarts(size_t count, DWORD timeoutMs) const
{
    return e2e::WaitUntil([&] { return Starts().size() >= count; }, timeoutMs);
}

// Gives the first match, ignoring case, or 0 when no process has that name.
DWORD ProcessIdNamed(const wchar_t* exeName)
{
    DWORD found = 0;
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{sizeof(entry)};
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more && !found; more = ::Process32NextW(snapshot, &entry)) {
        if (::lstrcmpiW(entry.szExeFile, exeName) == 0)
            found = entry.th32ProcessID;
    }
    ::CloseHandle(snapshot);
    return found;
}

void EndLeftoverProcesses()
{
    e2e::KillProcessesNamed(L"Tapwatch.exe");
    e2e::KillProcessesNamed(L"Flipdeck.exe");
}

POINT CornerPoint()
{
    const int s = e2e::ScreenScale();
    return POINT{e2e::ScreenSize().cx - 5 * s, 10 * s};
}

void PutFlipdeck(const wchar_t* name, DWORD code)
{
    ASSERT_TRUE(e2e::WriteRegistryDword(FLIPDECK_KEY, name, code));
}

bool PostExitKeys()
{
    HWND hookWindow = ::FindWindowW(HOOK_WINDOW_CLASS, nullptr);
    // Bit 29 of lParam marks Alt as held and the low word is a repeat count of 1. True means only
    // that the message was queued, not that Tapwatch has ended.
    return hookWindow && ::PostMessageW(hookWindow, WM_SYSKEYDOWN, VK_F4, 0x20000001);
}

bool WaitHooked(DWORD timeoutMs)
{
    DWORD oldProc = 0;
    return e2e::WaitUntil([&] { return e2e::ReadRegistryDword(FLIPDECK_KEY, L"OldProc", &oldProc) && oldProc != 0; },
                          timeoutMs);
}

bool WaitUnhooked(HWND taskbar, DWORD timeoutMs)
{
    // A destroyed taskbar has no property either, so it also counts as unhooked.
    return e2e::WaitUntil([&] { return ::GetPropW(taskbar, HOOK_HOLDER_PROPERTY) == nullptr; }, timeoutMs);
}

void TapwatchFixture::SetUp()
{
    EndLeftoverProcesses();
    m_s = e2e::ScreenScale();
    const SIZE screen = e2e::ScreenSize();
    m_corner = CornerPoint();
    m_outside = POINT{screen.cx - 60 * m_s, 10 * m_s};
    m_start = POINT{10 * m_s, 10 * m_s};
    ASSERT_TRUE(m_shell.Start());
}

void TapwatchFixture::TearDown()
{
    // Tapwatch goes first, while the taskbar still exists to be given back; Kill() then covers a
    // copy that did not leave by itself.
    StopTapwatch();
    m_tapwatch.Kill();
    m_apps.Stop();
    e2e::KillProcessesNamed(L"Flipdeck.exe");
    m_shell.Stop();
}

void TapwatchFixture::StartTapwatch(const std::wstring& exe)
{
    // This wipes values set earlier, so tests write their gesture codes after this call.
    e2e::ResetSuiteRegistry();
    StartTapwatchProcess(m_tapwatch, exe);
}

void TapwatchFixture::StartTapwatchProcess(e2e::Process& process, const std::wstring& exe)
{
    // A nonzero value left by an earlier copy would satisfy WaitHooked() at once.
    PutFlipdeck(L"OldProc", 0);
    ASSERT_TRUE(process.Start(exe));
    ASSERT_TRUE(WaitHooked()) << "Tapwatch did not hook the taskbar";
    ASSERT_TRUE(::FindWindowW(HOOK_WINDOW_CLASS, HOOK_WINDOW_CLASS));
    m_shell.ClearLog();
}

bool TapwatchFixture::StopTapwatch(DWORD* code)
{
    if (!m_tapwatch.Running() || !PostExitKeys())
        return false;
    return m_tapwatch.WaitExit(5000, code);
}

void TapwatchFixture::StartFront(const e2e::TestWindow& window)
{
    ASSERT_TRUE(m_apps.Start({window}));
    HWND front = m_apps.Window(0);
    ASSERT_TRUE(e2e::WaitUntil([&] { return ::GetForegroundWindow() == front; }));
}

std::vector<std::string> TapwatchFixture::TaskbarButtons(bool realMarker)
{
    if (realMarker)
        EXPECT_TRUE(e2e::RealTap(m_start));
    else
        e2e::Tap(m_start);
    // An older marker line in the log would end this wait too early, so clear the log between
    // calls.
    EXPECT_TRUE(e2e::WaitForLine(m_shell.LogPath(), Up(m_start)));
    std::vector<std::string> buttons;
    for (const std::string& line : m_shell.Lines()) {
        if (line.compare(0, 7, "LBUTTON") == 0)
            buttons.push_back(line);
    }
    // A corner tap that acts logs down, posted up, marker down, marker up: four lines, of which
    // the first two stay.
    if (buttons.size() >= 2)
        buttons.resize(buttons.size() - 2); // the marker tap itself
    return buttons;
}

} // namespace tapwatch_e2e

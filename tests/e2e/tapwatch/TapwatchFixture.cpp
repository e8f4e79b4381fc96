#include "TapwatchFixture.h"

#include <tlhelp32.h>

namespace tapwatch_e2e {

bool PrivateFolder::Create(const std::wstring& name)
{
    m_folder = e2e::ScratchPath(name) + L"\\";
    ::CreateDirectoryW(m_folder.c_str(), nullptr);
    ::DeleteFileW(Path(L"switcher.log").c_str()); // scratch names repeat across Wine sessions
    return ::CopyFileW(e2e::ProgramPath(L"Tapwatch.exe").c_str(), Path(L"Tapwatch.exe").c_str(), FALSE) &&
           ::CopyFileW(e2e::ProgramPath(L"TapwatchHook.dll").c_str(), Path(L"TapwatchHook.dll").c_str(), FALSE) &&
           ::CopyFileW((e2e::DriverDir() + L"switcher_recorder.exe").c_str(), Path(L"Flipdeck.exe").c_str(), FALSE);
}

bool PrivateFolder::WaitForStarts(size_t count, DWORD timeoutMs) const
{
    return e2e::WaitUntil([&] { return Starts().size() >= count; }, timeoutMs);
}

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

void TapwatchFixture::SetUp()
{
    e2e::KillProcessesNamed(L"Tapwatch.exe");
    e2e::KillProcessesNamed(L"Flipdeck.exe");
    m_s = e2e::ScreenScale();
    const SIZE screen = e2e::ScreenSize();
    m_corner = POINT{screen.cx - 5 * m_s, 10 * m_s};
    m_outside = POINT{screen.cx - 60 * m_s, 10 * m_s};
    m_start = POINT{10 * m_s, 10 * m_s};
    ASSERT_TRUE(m_shell.Start());
}

void TapwatchFixture::TearDown()
{
    StopTapwatch();
    m_tapwatch.Kill();
    m_apps.Stop();
    e2e::KillProcessesNamed(L"Flipdeck.exe");
    m_shell.Stop();
}

void TapwatchFixture::StartTapwatch(const std::wstring& exe)
{
    e2e::ResetSuiteRegistry();
    StartTapwatchProcess(m_tapwatch, exe);
}

void TapwatchFixture::StartTapwatchProcess(e2e::Process& process, const std::wstring& exe)
{
    Put(L"OldProc", 0);
    ASSERT_TRUE(process.Start(exe));
    DWORD oldProc = 0;
    ASSERT_TRUE(e2e::WaitUntil([&] {
        return e2e::ReadRegistryDword(FLIPDECK_KEY, L"OldProc", &oldProc) && oldProc != 0;
    }, 15000)) << "Tapwatch did not hook the taskbar";
    ASSERT_TRUE(::FindWindowW(L"FDHook", L"FDHook"));
    m_shell.ClearLog();
}

bool TapwatchFixture::StopTapwatch(DWORD* code)
{
    HWND hookWindow = ::FindWindowW(L"FDHook", nullptr);
    if (!hookWindow || !m_tapwatch.Running())
        return false;
    ::PostMessageW(hookWindow, WM_SYSKEYDOWN, VK_F4, 0x20000001);
    return m_tapwatch.WaitExit(5000, code);
}

void TapwatchFixture::Put(const wchar_t* name, DWORD code)
{
    ASSERT_TRUE(e2e::WriteRegistryDword(FLIPDECK_KEY, name, code));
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
    EXPECT_TRUE(e2e::WaitForLine(m_shell.LogPath(), Up(m_start)));
    std::vector<std::string> buttons;
    for (const std::string& line : m_shell.Lines()) {
        if (line.compare(0, 7, "LBUTTON") == 0)
            buttons.push_back(line);
    }
    if (buttons.size() >= 2)
        buttons.resize(buttons.size() - 2); // the marker tap itself
    return buttons;
}

} // namespace tapwatch_e2e

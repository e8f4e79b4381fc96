/*
 * Lets a driver run programs and watch them from outside, through their windows, log files,
 * registry values and the screen. A typical run starts a program through Process with a log path
 * from ScratchPath, polls with WaitUntil until a window or log line appears, sends input and then
 * reads the log again. Most waits are WaitUntil with a different condition. Screen changes share
 * g_desktopSize, which SetScreenSize fills and RestoreScreenSize reads, and a static object brings
 * the screen to its expected size before main runs.
 */
#include "e2e.h"

#include <sddl.h>
#include <tlhelp32.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace e2e {

namespace {

// On success n is the length without the terminator; when the buffer is too small it is the size
// needed, which the test against 1024 turns down. An unset variable, an empty one and an overlong
// one all give an empty string.
std::wstring Env(const wchar_t* name)
{
    wchar_t buffer[1024];
    DWORD n = ::GetEnvironmentVariableW(name, buffer, 1024);
    return n > 0 && n < 1024 ? std::wstring(buffer, n) : std::wstring();
}

std::wstring WithBackslash(std::wstring path)
{
    if (!path.empty() && path.back() != L'\\')
        path += L'\\';
    return path;
}

// Keeps the final separator, so a file name can be appended directly. A bare file name gives an
// empty string.
std::wstring FolderOf(const std::wstring& path)
{
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

const wchar_t SUITE_ROOT_KEY[] = L"Software\\ZANDREL";

}  // namespace

// SUITE_DIR wins when set; otherwise the folder "suite" next to the driver's own folder is taken.
std::wstring SuiteDir()
{
    std::wstring dir = Env(L"SUITE_DIR");
    if (dir.empty())
        dir = DriverDir() + L"..\\suite";
    return WithBackslash(dir);
}

// Asks for the running executable's own path, so the result does not depend on the current
// directory.
std::wstring DriverDir()
{
    wchar_t path[MAX_PATH];
    DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return FolderOf(std::wstring(path, n));
}

std::wstring ProgramPath(const std::wstring& name)
{
    return SuiteDir() + name;
}

// Every call gives a different path, even for the same name, so a caller has to keep the result.
// In process 1234 the first call for shell.log ends in 1234-1-shell.log and the second in
// 1234-2-shell.log.
std::wstring ScratchPath(const std::wstring& name)
{
    wchar_t temp[MAX_PATH];
    DWORD n = ::GetTempPathW(MAX_PATH, temp);
    // CreateDirectoryW fails when the folder is already there, which is why its result is not
    // looked at.
    std::wstring dir = WithBackslash(std::wstring(temp, n)) + L"suite-e2e\\";
    ::CreateDirectoryW(dir.c_str(), nullptr);
    static unsigned counter = 0;
    wchar_t unique[64];
    std::swprintf(unique, 64, L"%lu-%u-", ::GetCurrentProcessId(), ++counter);
    // Process ids are reused, so an earlier run may have left a file of this name; deleting it
    // keeps old lines out of the new log.
    std::wstring path = dir + unique + name;
    ::DeleteFileW(path.c_str());
    return path;
}

// Converts to UTF-8 in two calls, the first for the length and the second for the bytes. The
// explicit length leaves the terminator out of the result. Empty text returns early because the
// conversion treats a length of 0 as an error.
std::string Narrow(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &out[0], n, nullptr, nullptr);
    return out;
}

// The reverse of Narrow, with the same two calls and the same early return for empty text.
std::wstring Widen(const std::string& text)
{
    if (text.empty())
        return std::wstring();
    int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0);
    std::wstring out(n, L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), &out[0], n);
    return out;
}

// Tests at least once, even with a timeout of 0, and once more at the deadline, so a condition
// that came true during the last sleep still counts. The unsigned difference stays right when the
// tick count wraps.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    DWORD start = ::GetTickCount();
    for (;;) {
        if (condition())
            return true;
        if (::GetTickCount() - start >= timeoutMs)
            return condition();
        ::Sleep(10);
    }
}

Process::~Process()
{
    Kill();
}

// The source is emptied so that its destructor does not end the process that now belongs to this
// object.
Process::Process(Process&& other) noexcept : m_pi(other.m_pi)
{
    other.m_pi = PROCESS_INFORMATION{};
}

Process& Process::operator=(Process&& other) noexcept
{
    // Without this test, assigning an object to itself would kill its process and then copy
    // cleared handles.
    if (this != &other) {
        Kill();
        m_pi = other.m_pi;
        other.m_pi = PROCESS_INFORMATION{};
    }
    return *this;
}

// An object holds at most one process, so one started earlier is ended first. The path is passed
// as the application name and again, in quotes, as the first argument, so spaces in it do not
// split it. Without cwd the program starts in its own folder.
bool Process::Start(const std::wstring& exe, const std::wstring& args, const std::wstring& cwd)
{
    Kill();
    // CreateProcessW may write into the command line, so it gets a modifiable string.
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!args.empty())
        commandLine += L" " + args;
    std::wstring folder = cwd.empty() ? FolderOf(exe) : cwd;
    STARTUPINFOW si{sizeof(si)};
    if (!::CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                          folder.empty() ? nullptr : folder.c_str(), &si, &m_pi)) {
        // Cleared handles make Running, WaitExit and WaitIdle return false after a failed start.
        m_pi = PROCESS_INFORMATION{};
        return false;
    }
    return true;
}

bool Process::Running() const
{
    // A timeout of 0 makes the wait a mere query: WAIT_TIMEOUT means that the process has not
    // ended.
    return m_pi.hProcess && ::WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT;
}

// False means that there is no process or that it has not ended in time; code is then left
// untouched.
bool Process::WaitExit(DWORD timeoutMs, DWORD* code) const
{
    if (!m_pi.hProcess)
        return false;
    if (::WaitForSingleObject(m_pi.hProcess, timeoutMs) != WAIT_OBJECT_0)
        return false;
    if (code)
        ::GetExitCodeProcess(m_pi.hProcess, code);
    return true;
}

bool Process::WaitIdle(DWORD timeoutMs) const
{
    // Only 0 means idle. A timeout gives another value, and so does a program without a message
    // queue.
    return m_pi.hProcess && ::WaitForInputIdle(m_pi.hProcess, timeoutMs) == 0;
}

// Does nothing on an empty object and can be called repeatedly, because the handles are cleared at
// the end; Start, move assignment and the destructor rely on that. After it the exit code can no
// longer be asked for.
void Process::Kill()
{
    if (m_pi.hProcess) {
        // A process that has already ended is not terminated again. Termination completes after
        // the call returns, hence the wait of up to 5 seconds.
        if (::WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT) {
            ::TerminateProcess(m_pi.hProcess, 1);
            ::WaitForSingleObject(m_pi.hProcess, 5000);
        }
        ::CloseHandle(m_pi.hProcess);
    }
    if (m_pi.hThread)
        ::CloseHandle(m_pi.hThread);
    m_pi = PROCESS_INFORMATION{};
}

HWND WaitForWindow(const wchar_t* cls, const wchar_t* title, DWORD timeoutMs)
{
    HWND found = nullptr;
    WaitUntil([&] {
        found = ::FindWindowW(cls, title);
        return found != nullptr;
    }, timeoutMs);
    return found;
}

std::vector<HWND> WindowsOfProcess(DWORD pid)
{
    struct Search {
        DWORD pid;
        std::vector<HWND> found;
    } search{pid, {}};
    ::EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            // EnumWindows takes a plain function pointer, so the lambda cannot capture and gets
            // the search through its LPARAM.
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(hwnd, &owner);
            if (owner == s->pid && ::IsWindowVisible(hwnd))
                s->found.push_back(hwnd);
            // TRUE carries on with the next window; FALSE would end the enumeration.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring WindowTitle(HWND hwnd)
{
    // The empty start makes a failed read give an empty string; a title of more than 255
    // characters is cut.
    wchar_t text[256] = L"";
    ::GetWindowTextW(hwnd, text, 256);
    return text;
}

std::wstring WindowClass(HWND hwnd)
{
    wchar_t text[256] = L"";
    ::GetClassNameW(hwnd, text, 256);
    return text;
}

RECT WindowRect(HWND hwnd)
{
    RECT rc{};
    ::GetWindowRect(hwnd, &rc);
    return rc;
}

HWND WaitForPanelWindow(DWORD processId, DWORD timeoutMs)
{
    HWND panel = nullptr;
    WaitUntil([&] {
        // At scale 2 the panel is 324 pixels wide, so on a screen 480 wide its left edge is at
        // 156. Both measures are read at every poll, since the screen may be turned during the
        // wait.
        const int width = 162 * ScreenScale();
        const LONG right = ScreenSize().cx;
        for (HWND hwnd : WindowsOfProcess(processId)) {
            const RECT rc = WindowRect(hwnd);
            // The loop goes on after a match, so of several the last in front-to-back order is
            // taken.
            if (rc.right == right && rc.right - rc.left == width)
                panel = hwnd;
        }
        return panel != nullptr;
    }, timeoutMs);
    return panel;
}

HWND WaitForOtherWindow(DWORD processId, HWND except, DWORD timeoutMs)
{
    HWND other = nullptr;
    WaitUntil([&] {
        // As with the panel, the backmost window wins when several qualify.
        for (HWND hwnd : WindowsOfProcess(processId)) {
            if (hwnd != except)
                other = hwnd;
        }
        return other != nullptr;
    }, timeoutMs);
    return other;
}

// Either sign is enough: a line in the log shows that the program ran even if it has ended by now,
// and the process list shows it before it has logged.
bool WaitForOptionsProgram(const std::wstring& optionLog, DWORD timeoutMs)
{
    return WaitUntil([&] { return !ReadLines(optionLog).empty() || CountProcessesNamed(L"FD Option.exe") > 0; },
                     timeoutMs);
}

// A file that cannot be opened gives no lines, so a log can be polled before its program has
// created it. The sharing flags let the file be read while another handle writes to it.
std::vector<std::string> ReadLines(const std::wstring& path)
{
    std::vector<std::string> lines;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return lines;
    std::string content;
    char buffer[4096];
    DWORD read = 0;
    // At the end of the file ReadFile succeeds with 0 bytes read, so both results are tested.
    while (::ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        content.append(buffer, read);
    ::CloseHandle(file);
    std::istringstream in(content);
    std::string line;
    while (std::getline(in, line)) {
        // getline drops only the line feed, so the carriage return of a Windows line ending is
        // removed here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Compares whole lines, so a half-written READ is not taken for READY.
bool HasLine(const std::vector<std::string>& lines, const std::string& line)
{
    for (const std::string& l : lines) {
        if (l == line)
            return true;
    }
    return false;
}

bool WaitForLine(const std::wstring& path, const std::string& line, DWORD timeoutMs)
{
    // The whole file is read again at each poll, so a line that was there before the call counts
    // too.
    return WaitUntil([&] { return HasLine(ReadLines(path), line); }, timeoutMs);
}

// Succeeds only when the process runs, both windows exist, they reach the screen's right and
// bottom edges, and the process is idle. A failure part way leaves the started process to Stop.
bool Shell::Start()
{
    m_log = ScratchPath(L"shell.log");
    // A shell left over from an earlier test would keep its own log.
    if (HWND old = ::FindWindowW(L"HHTaskBar", nullptr)) {
        DWORD pid = 0;
        ::GetWindowThreadProcessId(old, &pid);
        // SYNCHRONIZE is needed for the wait, which keeps the old shell's taskbar from being found
        // in place of the new one.
        if (HANDLE h = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
            ::TerminateProcess(h, 1);
            ::WaitForSingleObject(h, 5000);
            ::CloseHandle(h);
        }
    }
    if (!m_process.Start(ProgramPath(L"PocketShell.exe"), L"--log \"" + m_log + L"\""))
        return false;
    if (!WaitForWindow(L"HHTaskBar", nullptr) || !WaitForWindow(L"DesktopExplorerWindow", L"Desktop"))
        return false;
    // Ready once both windows are laid out over the screen and the process waits for input.
    return WaitUntil([this] {
        SIZE screen = ScreenSize();
        return WindowRect(Taskbar()).right == screen.cx && WindowRect(Today()).bottom == screen.cy &&
               ::IsWindowVisible(Taskbar());
    }) && m_process.WaitIdle();
}

void Shell::Stop()
{
    m_process.Kill();
}

HWND Shell::Taskbar() const
{
    return ::FindWindowW(L"HHTaskBar", nullptr);
}

HWND Shell::Today() const
{
    return ::FindWindowW(L"DesktopExplorerWindow", nullptr);
}

// Empties the log without replacing the file: a new handle stands at offset 0, and SetEndOfFile
// cuts there. A log that does not exist is not created.
void Shell::ClearLog() const
{
    HANDLE file = ::CreateFileW(m_log.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        ::SetEndOfFile(file);
        ::CloseHandle(file);
    }
}

bool TestApp::Start(const std::vector<TestWindow>& windows, bool keepOpen)
{
    m_log = ScratchPath(L"testapp.log");
    std::wstring args = L"--log \"" + m_log + L"\"";
    if (keepOpen)
        args += L" --keep-open";
    // The order of the list gives the windows their indexes, which the log lines and Window() use.
    // A window titled A of class B with exStyle 8 adds: --window "A" "B" 0x8.
    for (const TestWindow& w : windows) {
        wchar_t style[32];
        std::swprintf(style, 32, L"0x%lx", static_cast<unsigned long>(w.exStyle));
        args += L" --window \"" + w.title + L"\" \"" + w.cls + L"\" " + style;
    }
    if (!m_process.Start(DriverDir() + L"TestApp.exe", args))
        return false;
    if (!WaitForLine(m_log, "READY", 10000))
        return false;
    // The handles are read once, after READY, so they must be logged before it. A line such as "1
    // HWND 3004a" fills entry 1; an index beyond the list is ignored, and entries without a line
    // stay null.
    m_windows.assign(windows.size(), nullptr);
    for (const std::string& line : Lines()) {
        unsigned index = 0;
        unsigned long long handle = 0;
        if (std::sscanf(line.c_str(), "%u HWND %llx", &index, &handle) == 2 && index < m_windows.size())
            m_windows[index] = reinterpret_cast<HWND>(static_cast<UINT_PTR>(handle));
    }
    return true;
}

std::vector<std::string> TestApp::LinesOf(int index) const
{
    std::vector<std::string> out;
    // The space after the number keeps window 1 from collecting the lines of window 12. HWND lines
    // are left out because they only serve Start.
    std::string prefix = std::to_string(index) + " ";
    for (const std::string& line : Lines()) {
        if (line.compare(0, prefix.size(), prefix) == 0 && line.find(" HWND ") == std::string::npos)
            out.push_back(line.substr(prefix.size()));
    }
    return out;
}

HWND TestApp::Window(int index) const
{
    return index >= 0 && index < static_cast<int>(m_windows.size()) ? m_windows[index] : nullptr;
}

namespace {

void SendMouse(POINT pt, DWORD flags)
{
    SIZE screen = ScreenSize();
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Normalised absolute coordinates: 0..65535 across the screen, centre of the pixel.
    input.mi.dx = static_cast<LONG>((pt.x * 65536LL + 32768) / screen.cx);
    // On a screen 320 high, y = 160 gives (10485760 + 32768) / 320 = 32870, and 32870 * 320 /
    // 65536 is about 160.5, the middle of that row. The LL constant makes the product 64 bits
    // wide.
    input.mi.dy = static_cast<LONG>((pt.y * 65536LL + 32768) / screen.cy);
    // Each event carries its position, so a press or release lands on pt wherever the pointer was
    // before.
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    ::SendInput(1, &input, sizeof(input));
}

}  // namespace

void MoveTo(POINT pt)
{
    SendMouse(pt, 0);
}

void Press(POINT pt)
{
    SendMouse(pt, MOUSEEVENTF_LEFTDOWN);
}

void Release(POINT pt)
{
    SendMouse(pt, MOUSEEVENTF_LEFTUP);
}

// The pointer is moved first so that it is already on the target when the button goes down.
void Tap(POINT pt)
{
    MoveTo(pt);
    Press(pt);
    Release(pt);
}

void KeyPress(WORD vk)
{
    INPUT inputs[2]{};
    inputs[0].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = vk;
    // Both events go out in one SendInput call, so no other input can come between key down and
    // key up.
    inputs[1] = inputs[0];
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

namespace {

// The size before the first SetScreenSize; a cx of 0 means that it has not been called yet.
SIZE g_desktopSize{};

bool ChangeScreenSize(int width, int height)
{
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    // Only the fields named here are read from the mode; colour depth and refresh rate are not
    // asked for.
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    return ::ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr) == DISP_CHANGE_SUCCESSFUL;
}

// A driver that turned the screen leaves the shared virtual desktop turned for
// a moment after it ends (Wine puts the mode back as it goes); every driver
// starts on the size it was registered with, held steady for 300 ms.
struct ScreenAtRegisteredSize {
    // Runs during static initialisation, so the screen is dealt with before main creates or
    // measures anything.
    ScreenAtRegisteredSize()
    {
        wchar_t text[32];
        DWORD n = ::GetEnvironmentVariableW(L"SUITE_SCREEN", text, 32);
        int width = 0, height = 0;
        // SUITE_SCREEN has the form 240x320. When it is unset, too long, malformed or not
        // positive, the screen stays as it is.
        if (n == 0 || n >= 32 || std::swscanf(text, L"%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
            return;
        // steadySince marks the start of the current run of correct readings, and lastAsked is 0
        // until a change has been requested. If the size turns correct 200 ms in, the loop returns
        // at about 500 ms.
        DWORD start = ::GetTickCount(), steadySince = start, lastAsked = 0;
        // After 5 seconds the driver goes on with whatever size there is.
        while (::GetTickCount() - start < 5000) {
            bool right = ::GetSystemMetrics(SM_CXSCREEN) == width && ::GetSystemMetrics(SM_CYSCREEN) == height;
            if (!right) {
                steadySince = ::GetTickCount();
                // Asks at once the first time and then no more than twice a second, which gives
                // each request time to take effect.
                if (lastAsked == 0 || ::GetTickCount() - lastAsked > 500) {
                    ChangeScreenSize(width, height);
                    lastAsked = ::GetTickCount();
                }
            } else if (::GetTickCount() - steadySince >= 300) {
                return;
            }
            ::Sleep(20);
        }
    }
} g_screenAtRegisteredSize;

}  // namespace

bool SetScreenSize(int width, int height)
{
    // Only the first call records the size, so after several changes RestoreScreenSize still goes
    // back to the one before them all.
    if (g_desktopSize.cx == 0)
        g_desktopSize = ScreenSize();
    return ChangeScreenSize(width, height);
}

// Does nothing unless SetScreenSize was called. The registry's mode is only the fallback for when
// the recorded size is refused.
void RestoreScreenSize()
{
    // Going back to the registry's mode does not restore a virtual desktop's own
    // size under Wine, so the size the desktop had is asked for by name.
    if (g_desktopSize.cx != 0 && !ChangeScreenSize(g_desktopSize.cx, g_desktopSize.cy))
        ::ChangeDisplaySettingsExW(nullptr, nullptr, nullptr, 0, nullptr);
}

COLORREF ScreenPixel(int x, int y)
{
    HDC dc = ::GetDC(nullptr);
    // A point outside the screen gives CLR_INVALID.
    COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(nullptr, dc);
    return c;
}

SIZE ScreenSize()
{
    return SIZE{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

// The height alone decides: 480x640 and its turned form 640x480 both give 2, while heights of 320,
// 240 or anything else give 1.
int ScreenScale()
{
    int h = ::GetSystemMetrics(SM_CYSCREEN);
    return h == 480 || h == 640 ? 2 : 1;
}

// Removes the key with its values and subkeys for the current user. The result is ignored, so a
// key that is already gone is no error.
void ResetSuiteRegistry()
{
    ::RegDeleteTreeW(HKEY_CURRENT_USER, SUITE_ROOT_KEY);
}

bool ReadRegistryDword(const wchar_t* subKey, const wchar_t* name, DWORD* value)
{
    DWORD size = sizeof(DWORD);
    // The type flag makes the read fail for a value that is not a DWORD.
    return ::RegGetValueW(HKEY_CURRENT_USER, subKey, name, RRF_RT_REG_DWORD, nullptr, value, &size) == ERROR_SUCCESS;
}

// On failure *value keeps what it had. RegGetValueW ends the string with a null, so the buffer can
// be assigned directly; a value that does not fit in 1024 characters with its terminator gives
// false.
bool ReadRegistryString(const wchar_t* subKey, const wchar_t* name, std::wstring* value)
{
    wchar_t buffer[1024];
    DWORD size = sizeof(buffer);
    if (::RegGetValueW(HKEY_CURRENT_USER, subKey, name, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
        return false;
    *value = buffer;
    return true;
}

// Creates the key when it does not exist, so a value can be written right after
// ResetSuiteRegistry.
bool WriteRegistryDword(const wchar_t* subKey, const wchar_t* name, DWORD value)
{
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, subKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    bool ok = ::RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
              ERROR_SUCCESS;
    ::RegCloseKey(key);
    return ok;
}

// Makes a key read-only for as long as the object lives: the current access list is saved, a
// read-only one is set, and the destructor puts the saved one back. The key is created when it
// does not exist and is not deleted afterwards. m_applied is set only when the new list took
// effect.
ReadOnlyRegistryKey::ReadOnlyRegistryKey(const wchar_t* subKey)
{
    // WRITE_DAC has to be asked for now. Access is checked when a key is opened, so this handle
    // can still restore the list after the key has become read-only.
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, subKey, 0, nullptr, 0, KEY_ALL_ACCESS | WRITE_DAC | READ_CONTROL,
                          nullptr, &m_key, nullptr) != ERROR_SUCCESS) {
        m_key = nullptr;
        return;
    }
    // The first query has no buffer and serves only to learn the descriptor's size.
    DWORD size = 0;
    ::RegGetKeySecurity(m_key, DACL_SECURITY_INFORMATION, nullptr, &size);
    m_savedDescriptor.resize(size);
    if (size == 0 || ::RegGetKeySecurity(m_key, DACL_SECURITY_INFORMATION, m_savedDescriptor.data(), &size) !=
                         ERROR_SUCCESS)
        return;
    PSECURITY_DESCRIPTOR readOnly = nullptr;
    // A protected list with one entry: everyone may read the key.
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;KR;;;WD)", SDDL_REVISION_1, &readOnly,
                                                                 nullptr))
        return;
    m_applied = ::RegSetKeySecurity(m_key, DACL_SECURITY_INFORMATION, readOnly) == ERROR_SUCCESS;
    ::LocalFree(readOnly);
}

ReadOnlyRegistryKey::~ReadOnlyRegistryKey()
{
    // The list is put back through the same handle, so this has to come before RegCloseKey.
    if (m_applied)
        ::RegSetKeySecurity(m_key, DACL_SECURITY_INFORMATION, m_savedDescriptor.data());
    if (m_key)
        ::RegCloseKey(m_key);
}

bool WriteRegistryString(const wchar_t* subKey, const wchar_t* name, const std::wstring& value)
{
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, subKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    // The registry counts bytes and the terminator belongs to the string: "ab" is stored as (2 +
    // 1) * 2 = 6 bytes.
    bool ok = ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                               static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    ::RegCloseKey(key);
    return ok;
}

namespace {

// Walks a snapshot of the running processes and calls visit with the id of each one whose file
// name matches, ignoring case. Processes started after the snapshot are not seen, and if none can
// be taken visit is not called.
template <typename Visit>
void ForEachProcessNamed(const std::wstring& exeName, Visit visit)
{
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    // Process32FirstW fails unless the structure's size is filled in first.
    PROCESSENTRY32W entry{sizeof(entry)};
    for (BOOL ok = ::Process32FirstW(snapshot, &entry); ok; ok = ::Process32NextW(snapshot, &entry)) {
        if (::lstrcmpiW(entry.szExeFile, exeName.c_str()) == 0)
            visit(entry.th32ProcessID);
    }
    ::CloseHandle(snapshot);
}

}  // namespace

void KillProcessesNamed(const std::wstring& exeName)
{
    // A process that cannot be opened is skipped. Each of the others gets up to 5 seconds to be
    // gone before the next one is handled.
    ForEachProcessNamed(exeName, [](DWORD pid) {
        if (HANDLE h = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
            ::TerminateProcess(h, 1);
            ::WaitForSingleObject(h, 5000);
            ::CloseHandle(h);
        }
    });
}

int CountProcessesNamed(const std::wstring& exeName)
{
    int count = 0;
    ForEachProcessNamed(exeName, [&](DWORD) { ++count; });
    return count;
}

// Copies the screen into a 24-bit bitmap in memory and writes it out behind the two BMP headers.
// An existing file is replaced; false means that the file could not be created or a write failed.
bool SaveScreenBmp(const std::wstring& path)
{
    SIZE size = ScreenSize();
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = size.cx;
    // A positive height stores the rows bottom up, the usual order in a BMP file, so the bits can
    // be written as they are.
    bi.bmiHeader.biHeight = size.cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    ::BitBlt(dc, 0, 0, size.cx, size.cy, screen, 0, 0, SRCCOPY);
    ::SelectObject(dc, old);
    // Rows are padded to a multiple of 4 bytes: 241 pixels take 723 bytes, and (723 + 3) & ~3
    // gives 724.
    DWORD stride = ((size.cx * 3) + 3) & ~3u;
    DWORD imageSize = stride * size.cy;
    BITMAPFILEHEADER fh{};
    // The letters BM in little-endian order, which mark a BMP file.
    fh.bfType = 0x4D42;
    // A 24-bit picture has no colour table, so the pixels follow the headers directly, at 14 + 40
    // = 54.
    fh.bfOffBits = sizeof(fh) + sizeof(bi.bmiHeader);
    fh.bfSize = fh.bfOffBits + imageSize;
    bool ok = false;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        ok = ::WriteFile(file, &fh, sizeof(fh), &written, nullptr) &&
             ::WriteFile(file, &bi.bmiHeader, sizeof(bi.bmiHeader), &written, nullptr) &&
             ::WriteFile(file, bits, imageSize, &written, nullptr);
        ::CloseHandle(file);
    }
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return ok;
}

}  // namespace e2e

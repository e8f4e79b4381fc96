// Real X input: each gesture is handed to the display's input agent
// (xinput-agent.sh), which runs xdotool on the Wine virtual desktop. The
// events then travel the way a person's do: X server, Wine's X11 driver,
// capture, double-click detection and activation included.
#include "Files.h"
#include "Input.h"
#include "Waits.h"

#include <cstdio>
#include <string>
#include <vector>

namespace e2e {

namespace {

// Written into requests as it stands, where xdotool expects a window id; this side never looks the
// id up.
const char DESKTOP[] = "%DESKTOP%";

std::wstring SpoolFolder()
{
    wchar_t buffer[MAX_PATH];
    // The result is 0 for an unset variable and the needed size for one that does not fit; both
    // count as having no spool folder.
    DWORD n = ::GetEnvironmentVariableW(L"SUITE_XINPUT", buffer, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return std::wstring();
    std::wstring folder(buffer, n);
    // back() is valid here because n is at least 1. The closing backslash lets callers append a
    // file name directly.
    if (folder.back() != L'\\')
        folder += L'\\';
    return folder;
}

bool WriteWhole(const std::wstring& path, const std::string& text)
{
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = ::WriteFile(file, text.data(), (DWORD)text.size(), &written, nullptr);
    ::CloseHandle(file);
    // A short write counts as a failure too, so a cut-off request is never renamed into place.
    return ok && written == text.size();
}

// Runs xdotool with these arguments and waits for it to finish.
bool Xdotool(const std::vector<std::string>& args)
{
    // The folder is looked up once per process, and the counter gives each request of this process
    // its own file names.
    static const std::wstring spool = SpoolFolder();
    static unsigned counter = 0;
    if (spool.empty())
        return false;
    // One argument per line, so an argument must not contain a line break itself.
    std::string text;
    for (const std::string& arg : args)
        text += arg + "\n";
    std::wstring base = spool + std::to_wstring(++counter);
    // The text is written under .tmp and then renamed, so a .req file is complete from the moment
    // it appears.
    std::wstring part = base + L".tmp", request = base + L".req", done = base + L".done";
    if (!WriteWhole(part, text))
        return false;
    // The agent may act on the request before the rename has reported back.
    if (!::MoveFileW(part.c_str(), request.c_str()) && ::GetFileAttributesW(part.c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    // The whole gesture has to finish within these 15 seconds, including any sleeps in its
    // arguments.
    if (!WaitUntil([&] { return ::GetFileAttributesW(done.c_str()) != INVALID_FILE_ATTRIBUTES; }, 15000))
        return false;
    std::vector<std::string> answer = ReadLines(done);
    ::DeleteFileW(done.c_str());
    // Success means a first line of exactly "0"; an empty answer is a failure.
    return !answer.empty() && answer[0] == "0";
}

std::vector<std::string> MoveArgs(POINT pt)
{
    return {"mousemove", "--window", DESKTOP, std::to_string(pt.x), std::to_string(pt.y)};
}

// Joins two commands into one xdotool run, so no request round trip falls between moving the
// pointer and pressing the button.
std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& next)
{
    first.insert(first.end(), next.begin(), next.end());
    return first;
}

}  // namespace

// With a folder set but no agent answering, this takes the full 15 seconds to return false.
bool RealInputAvailable()
{
    // A query that names no window: one closing meanwhile cannot make it fail.
    return !SpoolFolder().empty() && Xdotool({"getdisplaygeometry"});
}

std::string RealInputLog()
{
    std::string all;
    for (const std::string& line : ReadLines(SpoolFolder() + L"agent.log"))
        all += line + "\n";
    return all;
}

testing::AssertionResult RealInputReady()
{
    if (RealInputAvailable())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no real-input agent: run the driver under tests/e2e/wine-run.sh, "
                                          "with xdotool and inotifywait installed";
}

bool RealMoveTo(POINT pt)
{
    return Xdotool(MoveArgs(pt));
}

// Leaves the button down; a RealRelease has to follow, or the next gesture starts with it held.
bool RealPress(POINT pt)
{
    return Xdotool(Then(MoveArgs(pt), {"mousedown", "1"}));
}

bool RealRelease(POINT pt)
{
    return Xdotool(Then(MoveArgs(pt), {"mouseup", "1"}));
}

bool RealTap(POINT pt)
{
    return Xdotool(Then(MoveArgs(pt), {"mousedown", "1", "mouseup", "1"}));
}

bool RealDoubleTap(POINT pt)
{
    // The 80 ms between clicks is well inside the default Windows double-click time of 500 ms.
    return Xdotool(Then(MoveArgs(pt), {"click", "--repeat", "2", "--delay", "80", "1"}));
}

bool RealTapThenPress(POINT pt, DWORD gapMs)
{
    char gap[32];
    // xdotool's sleep takes seconds: a gap of 250 ms becomes "0.250". The button is still down
    // when this gesture ends.
    std::snprintf(gap, sizeof(gap), "%.3f", gapMs / 1000.0);
    return Xdotool(Then(MoveArgs(pt), {"mousedown", "1", "mouseup", "1", "sleep", gap, "mousedown", "1"}));
}

bool RealHold(POINT pt, DWORD ms)
{
    // Press and release are separate requests, so the hold lasts somewhat longer than ms.
    if (!RealPress(pt))
        return false;
    ::Sleep(ms);
    return RealRelease(pt);
}

bool RealDrag(POINT from, POINT to, int steps)
{
    // With no steps the loop would not run, and the button would be released at the starting
    // point.
    if (steps < 1)
        steps = 1;
    std::vector<std::string> args = Then(MoveArgs(from), {"mousedown", "1"});
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing keeps the rounding small and lands the last step exactly on
        // the target: from 10 to 20 in 3 steps gives 13, 16, 20.
        POINT at{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
        args = Then(args, {"sleep", "0.02"});
        args = Then(args, MoveArgs(at));
    }
    return Xdotool(Then(args, {"mouseup", "1"}));
}

bool RealKey(const std::string& keys)
{
    return Xdotool({"key", "--clearmodifiers", keys});
}

bool RealType(const std::string& text)
{
    return Xdotool({"type", "--delay", "20", text});
}

}  // namespace e2e

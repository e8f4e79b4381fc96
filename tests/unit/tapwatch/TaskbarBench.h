#pragma once
// A taskbar driven through the gesture machine the way the subclass procedure
// drives it: presses and releases at given times, the hold timer firing 200 ms
// after it starts, posted releases coming back through the machine, and a log
// of what reaches the taskbar's own procedure and which starts were asked for.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tapwatch/core/GestureMachine.h"

class TaskbarBench : public IGestureHost {
public:
    explicit TaskbarBench(int screenWidth = 240, int screenHeight = 320);

    bool ReadActionCode(const wchar_t* valueName, std::uint32_t& code) override;
    void WriteActionCode(const wchar_t* valueName, std::uint32_t code) override;
    ForegroundInfo Foreground() override { return foreground; }

    void Press(Point point);
    void Release(Point point);
    // Lets time pass; fires the hold timer when it is due.
    void Wait(int milliseconds);

    // Press, wait, release: one gesture.
    void Gesture(Point press, int heldMs, Point release);

    std::map<std::wstring, std::uint32_t> registry;
    std::vector<std::pair<std::wstring, std::uint32_t>> writes;
    ForegroundInfo foreground;

    // "down x,y" / "up x,y": what the taskbar's own procedure received, in order.
    std::vector<std::string> taskbarSaw;
    // Arguments of the requested starts ("", "-c", "-m") and when they came.
    std::vector<std::string> started;
    std::vector<int> startedAtMs;

    GestureMachine machine;

private:
    void Apply(const HookResponse& response, const char* message, Point point);
    void DeliverPosted();

    int m_nowMs = 0;
    std::optional<int> m_holdDueMs;
    int m_postedReleases = 0;
};

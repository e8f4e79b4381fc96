#pragma once
// Retrying a file step that another program's open handle made fail: a reader
// or a saver holds a file for a moment at a time, so the step is tried often.
#include <functional>

constexpr unsigned BUSY_RETRY_PAUSE_MS = 10;
constexpr unsigned BUSY_RETRY_TOTAL_MS = 2000;

// Runs step until it succeeds. After a failure it pauses and tries again only
// while mayPass says the failure may pass by itself, for totalMs in all.
bool TryWhileBusy(const std::function<bool()>& step, const std::function<bool()>& mayPass,
                  const std::function<void(unsigned)>& pause, unsigned totalMs = BUSY_RETRY_TOTAL_MS);

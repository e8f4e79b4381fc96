/*
 * Alternates attempts and pauses: one attempt at once, then one after each 10 ms pause, so the
 * default 2000 ms allows 201 attempts, with time spent inside step not counted.
 */
#include "kit/core/BusyRetry.h"

bool TryWhileBusy(const std::function<bool()>& step, const std::function<bool()>& mayPass,
                  const std::function<void(unsigned)>& pause, unsigned totalMs)
{
    if (step())
        return true;
    for (unsigned waited = 0; waited < totalMs; waited += BUSY_RETRY_PAUSE_MS) {
        if (!mayPass())
            return false;
        pause(BUSY_RETRY_PAUSE_MS);
        if (step())
            return true;
    }
    return false;
}

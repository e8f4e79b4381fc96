#include "gaugewell/win32/RowProcess.h"

namespace {

std::uint64_t Ticks(const FILETIME& time)
{
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

} // namespace

KernelHandle OpenRowProcess(const ProcessRecord& record, DWORD access, RowProcessState& state)
{
    state = RowProcessState::NotAllowed;
    if (record.processId == 0)
        return KernelHandle();
    KernelHandle process(::OpenProcess(access | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, record.processId));
    if (!process) {
        // An id that names no process any more is refused as a bad parameter.
        if (::GetLastError() == ERROR_INVALID_PARAMETER)
            state = RowProcessState::Ended;
        return KernelHandle();
    }
    FILETIME created{}, exited{}, kernel{}, user{};
    DWORD exitCode = 0;
    if (!::GetProcessTimes(process, &created, &exited, &kernel, &user) || !::GetExitCodeProcess(process, &exitCode))
        return KernelHandle();
    // A platform that reports no creation time (0) cannot be checked against it.
    if ((record.creationTime != 0 && Ticks(created) != record.creationTime) || exitCode != STILL_ACTIVE) {
        state = RowProcessState::Ended;
        return KernelHandle();
    }
    state = RowProcessState::Open;
    return process;
}

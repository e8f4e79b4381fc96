/*
 * Gives each row its program icon by handing a cache the row's record and a loader, and prunes
 * that cache against the model's current rows.
 */
#include "gaugewell/win32/ProcessIcons.h"

#include <string>
#include <unordered_set>

#include "gaugewell/win32/RowProcess.h"
#include "kit/win32/ProgramIcon.h"

namespace {

IconHandle LoadRowIcon(const ProcessRecord& record, int size)
{
    RowProcessState state;
    // Access 0 adds nothing to the query right OpenRowProcess asks for itself; its checks keep a
    // reused id from lending the row another program's icon.
    KernelHandle process = OpenRowProcess(record, 0, state);
    if (!process)
        return IconHandle();
    return LoadProgramIcon(ProcessImagePath(process.Get()), nullptr, size);
}

} // namespace

HICON CProcessIcons::IconOf(const ProcessRecord& record)
{
    const int size = m_size;
    const IconHandle* icon = m_cache.Get(record, [size](const ProcessRecord& r) { return LoadRowIcon(r, size); });
    return icon ? icon->Get() : nullptr;
}

void CProcessIcons::ForgetEndedProcesses(const CProcessListModel& model)
{
    const std::vector<ProcessKey> keys = model.RowKeys();
    const std::unordered_set<ProcessKey, ProcessKeyHash> listed(keys.begin(), keys.end());
    m_cache.Prune([&listed](const ProcessKey& key) { return listed.count(key) != 0; });
}

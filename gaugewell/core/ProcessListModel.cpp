/*
 * Keeps the process rows from one sample to the next, together with the selection, the scroll
 * position and the sort order, and works out how rows are placed, coloured and worded.
 * MergeSnapshot replaces the rows with a fresh sorted snapshot; taps and keys move the selection
 * and the top row in between. The model's shared state is guarded by m_lock, which is not
 * recursive, so a method holding it must not call another that takes it. The free functions hold
 * no state and work on what they are passed.
 */
#include "gaugewell/core/ProcessListModel.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <utility>

namespace {

constexpr int DEVICE_TYPE_WM2005 = 6;
constexpr Color SELECTED_FILL_WM2005 = 0xD6C631;
constexpr Color SELECTED_FILL = 0x808080;
constexpr Color ODD_ROW_FILL = 0xC8C8C8;
constexpr Color EVEN_ROW_FILL = 0xFFFFFF;
constexpr int SCROLL_BAR_WIDTH = 14;
// Background kept between a name and the process id column.
constexpr int NAME_GAP = 2;

// Names compare without regard to case, as the file system treats them.
int CompareNames(const std::wstring& a, const std::wstring& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const wint_t ca = std::towlower(a[i]);
        const wint_t cb = std::towlower(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // When one name begins with the other, the shorter goes first: "app" before "app2".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

float ShownValue(const ProcessRecord& record, bool cpuView)
{
    return cpuView ? record.cpuShare : record.memory;
}

std::wstring Format(const wchar_t* format, double value)
{
    wchar_t text[64];
    std::swprintf(text, 64, format, value);
    return text;
}

} // namespace

// Sorts the first count records in place by comparing each position with all later ones, so the
// time grows with the square of count. With neither flag set the snapshot keeps its order.
void SortSnapshot(std::vector<ProcessRecord>& snapshot, std::size_t count, const SortSettings& sort, bool cpuView)
{
    count = std::min(count, snapshot.size());
    if (sort.byName) {
        // Written as i + 1 < count because count - 1 would wrap around to a huge number when count
        // is 0.
        for (std::size_t i = 0; i + 1 < count; ++i) {
            for (std::size_t j = i + 1; j < count; ++j) {
                const int order = CompareNames(snapshot[i].exeFile, snapshot[j].exeFile);
                if (sort.nameAscending ? order > 0 : order < 0)
                    std::swap(snapshot[i], snapshot[j]);
            }
        }
    }
    // Runs after the name pass, so the value decides if both flags are set. The swaps are not
    // stable: records of equal value need not stay in name order.
    if (sort.byValue) {
        for (std::size_t i = 0; i + 1 < count; ++i) {
            for (std::size_t j = i + 1; j < count; ++j) {
                const float a = ShownValue(snapshot[i], cpuView);
                const float b = ShownValue(snapshot[j], cpuView);
                if (sort.valueDescending ? a < b : a > b)
                    std::swap(snapshot[i], snapshot[j]);
            }
        }
    }
}

void CProcessListModel::SetScale(int scale)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Row heights are divisors in Layout and TapUp, so the scale must not fall to 0. The rows per
    // page are not recomputed here; a new scale needs a Layout call after it.
    m_scale = scale < 1 ? 1 : scale;
}

int CProcessListModel::Scale() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_scale;
}

int CProcessListModel::RowHeight() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return ROW_HEIGHT * m_scale;
}

void CProcessListModel::SetModulePath(const std::wstring& path)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_modulePath = path;
}

void CProcessListModel::SetCpuView(bool cpuView)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Changes what the next merge sorts by; the rows already held keep their order until then.
    m_cpuView = cpuView;
}

bool CProcessListModel::CpuView() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_cpuView;
}

// Returns to the top and selects row 0, even while the list is empty. In that case no process is
// remembered yet, and the first merge that brings rows adopts the one on row 0.
void CProcessListModel::Layout(int clientHeight)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_topRow = 0;
    m_selectedRow = 0;
    m_rowsPerPage = std::max(0, clientHeight / (ROW_HEIGHT * m_scale));
    RememberSelectedProcess();
}

// Ties the selection to a process rather than a row number, which the next merge may give to
// another process. The caller must hold m_lock and call this after every change of m_selectedRow
// made by the user or by a reset; otherwise the merge would bring back the old selection.
void CProcessListModel::RememberSelectedProcess()
{
    m_selectedProcessKnown = m_selectedRow >= 0 && m_selectedRow < static_cast<int>(m_rows.size());
    m_selectedProcess = m_selectedProcessKnown ? KeyOf(m_rows[m_selectedRow].record) : ProcessKey();
}

// Completes and sorts the caller's snapshot in place, then copies its first count records into the
// rows. The loop indexes by count without a check, so count must not exceed the snapshot's size.
void CProcessListModel::MergeSnapshot(std::vector<ProcessRecord>& snapshot, std::size_t count)
{
    std::function<void(std::size_t)> listener;
    std::size_t rowCount = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        CompleteSnapshot(snapshot, count, m_modulePath);
        SortSnapshot(snapshot, count, m_sort, m_cpuView);
        for (std::size_t k = 0; k < count; ++k) {
            ProcessRow row{snapshot[k].exeFile, snapshot[k]};
            if (k < m_rows.size())
                m_rows[k] = std::move(row);
            else
                m_rows.push_back(std::move(row));
        }
        // Drops the rows left over from a longer list before.
        m_rows.resize(count);
        rowCount = m_rows.size();
        ++m_merges;

        // Rows come and go and reorder with every merge: the selection stays on
        // its process, so that Terminate ends the process the user tapped.
        if (m_selectedProcessKnown) {
            // Stays at -1 when the selected process is gone. Later merges then leave it at -1 too,
            // because no process is remembered, so nothing is selected until a tap, a key or a
            // reset picks a row.
            m_selectedRow = -1;
            for (std::size_t k = 0; k < m_rows.size(); ++k) {
                if (KeyOf(m_rows[k].record) == m_selectedProcess) {
                    m_selectedRow = static_cast<int>(k);
                    break;
                }
            }
            m_selectedProcessKnown = m_selectedRow >= 0;
        } else {
            RememberSelectedProcess();
        }
        // The top row stays while a full page still fits below it, as the scroll bar's position does.
        m_topRow = std::max(0, std::min(m_topRow, static_cast<int>(rowCount) - m_rowsPerPage));
        // Copied under the lock but called after its release, so the listener can call back into
        // the model without deadlock. It may still run once after another thread has replaced it.
        listener = m_mergeListener;
    }
    if (listener)
        listener(rowCount);
}

void CProcessListModel::SetMergeListener(std::function<void(std::size_t)> listener)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_mergeListener = std::move(listener);
}

int CProcessListModel::RowCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int>(m_rows.size());
}

int CProcessListModel::TopRow() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_topRow;
}

int CProcessListModel::SelectedIndex() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_selectedRow;
}

int CProcessListModel::RowsPerPage() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_rowsPerPage;
}

unsigned CProcessListModel::Merges() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_merges;
}

// Hands out a copy, since a reference into the rows could dangle after the next merge. On false
// the caller's record is left as it was.
bool CProcessListModel::CopyRowRecord(int index, ProcessRecord& record) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return false;
    record = m_rows[index].record;
    return true;
}

// The index holds only until the rows next change; keep the key, not the index, across merges.
int CProcessListModel::IndexOfProcess(const ProcessKey& key) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (KeyOf(m_rows[i].record) == key)
            return static_cast<int>(i);
    }
    return -1;
}

std::vector<ProcessKey> CProcessListModel::RowKeys() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<ProcessKey> keys;
    keys.reserve(m_rows.size());
    for (const ProcessRow& row : m_rows)
        keys.push_back(KeyOf(row.record));
    return keys;
}

// Selects row 0 and scrolls to the top instead of staying near the removed row. The removal lasts
// until the next merge, which lists the process again if the snapshot still has it.
bool CProcessListModel::RemoveRow(int index)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return false;
    m_rows.erase(m_rows.begin() + index);
    m_selectedRow = 0;
    m_topRow = 0;
    RememberSelectedProcess();
    return true;
}

void CProcessListModel::SetTopRow(int top)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // There is no upper limit here; the next merge pulls the value back. With 12 rows and 5 to a
    // page, a top row of 9 becomes 7.
    m_topRow = std::max(0, top);
}

ListTapResult CProcessListModel::TapUp(int y)
{
    ListTapResult result;
    if (y < 0)
        return result;
    std::lock_guard<std::mutex> lock(m_lock);
    const int count = static_cast<int>(m_rows.size());
    // A tap below the last row selects the last row; in an empty list this gives -1, no selection.
    m_selectedRow = std::min(m_topRow + y / (ROW_HEIGHT * m_scale), count - 1);
    // A tap on the partly visible row under the page scrolls by one to show it in full. With top
    // row 2 and 5 rows to a page, that is row 7, and the top row becomes 3.
    if (m_selectedRow == m_topRow + m_rowsPerPage && m_topRow + 1 < count) {
        ++m_topRow;
        result.scrollDown = true;
    }
    RememberSelectedProcess();
    return result;
}

// Moves the selection by one row and scrolls to keep it on the page. forwardKey is set only when
// the page moves by a single row at its edge, not when it jumps. At either end of the list the
// result comes back unchanged, without a redraw.
ListKeyResult CProcessListModel::KeyDown(unsigned key)
{
    ListKeyResult result;
    std::lock_guard<std::mutex> lock(m_lock);
    const int count = static_cast<int>(m_rows.size());
    if (key == KEY_DOWN) {
        if (m_selectedRow >= count - 1)
            return result;
        ++m_selectedRow;
        // A selection far off the page makes the page jump to it. The ordinary step is below: with
        // top row 0 and 5 to a page, moving from row 4 to 5 passes this test, and the next one
        // raises the top row to 1.
        if (m_selectedRow < m_topRow || m_selectedRow > m_topRow + m_rowsPerPage)
            m_topRow = m_selectedRow;
        if (m_selectedRow > m_topRow + m_rowsPerPage - 1) {
            ++m_topRow;
            result.forwardKey = KEY_DOWN;
        }
    } else if (key == KEY_UP) {
        if (m_selectedRow <= 0)
            return result;
        --m_selectedRow;
        // Here the selection jumps and the page stays: with top row 10, 5 to a page and the
        // selection moving from 4 to 3, row 14 is selected, or the last row if the list is
        // shorter.
        if (m_selectedRow < m_topRow - 1 || m_selectedRow > m_topRow + m_rowsPerPage - 1)
            m_selectedRow = std::min(m_topRow + m_rowsPerPage - 1, count - 1);
        if (m_selectedRow < m_topRow) {
            m_topRow = m_selectedRow;
            result.forwardKey = KEY_UP;
        }
    }
    RememberSelectedProcess();
    result.redraw = true;
    return result;
}

// Reverses the direction on each tap. The other header clears nameAscending, so the first tap
// after using that one sorts names upwards. Only the settings change; the rows are reordered at
// the next merge.
void CProcessListModel::TapProcessHeader()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_sort.byName = true;
    m_sort.nameAscending = !m_sort.nameAscending;
    m_sort.byValue = false;
    m_sort.valueDescending = false;
}

void CProcessListModel::TapValueHeader()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_sort.byValue = true;
    // Cleared by the name header, so the first tap after using that one puts the largest values on
    // top.
    m_sort.valueDescending = !m_sort.valueDescending;
    m_sort.byName = false;
    m_sort.nameAscending = false;
}

SortSettings CProcessListModel::Sort() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_sort;
}

// Gives an empty result when the top row lies past the end, which can happen after SetTopRow until
// a merge corrects it.
std::vector<VisibleRow> CProcessListModel::VisibleRows() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<VisibleRow> visible;
    const int count = static_cast<int>(m_rows.size());
    // The page's full rows, then the partially visible one below them.
    for (int i = 0; i <= m_rowsPerPage && m_topRow + i < count; ++i) {
        const int r = m_topRow + i;
        visible.push_back(VisibleRow{r, m_rows[r], r == m_selectedRow});
    }
    return visible;
}

std::vector<BandContent> BandContents(const std::vector<VisibleRow>& rows, bool cpuView)
{
    std::vector<BandContent> bands;
    bands.reserve(rows.size());
    for (const VisibleRow& row : rows) {
        const ProcessRecord& record = row.row.record;
        // The memory text is measured when painted; kilobytes tell every change it can show.
        bands.push_back(BandContent{row.index, KeyOf(record), row.row.text,
                                    cpuView ? FormatCpuShare(record.cpuShare) : FormatMemory(record.memory),
                                    row.selected});
    }
    return bands;
}

// Compares by place on the page, not by process. Bands present on one side only count as changed:
// going from 5 bands to 3 reports 3 and 4, so the places that became empty are included.
std::vector<int> ChangedBands(const std::vector<BandContent>& before, const std::vector<BandContent>& after)
{
    std::vector<int> changed;
    const std::size_t n = std::max(before.size(), after.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (i >= before.size() || i >= after.size() || !(before[i] == after[i]))
            changed.push_back(static_cast<int>(i));
    }
    return changed;
}

// Lays the columns side by side from the client's left edge. In portrait at scale 1 with left at
// 0, the name takes 4 to 100 with its text ending at 98, the id 100 to 160 and a CPU value 160 to
// 222.
RowColumns ComputeRowColumns(const Rect& client, int bandTop, int scale, bool landscape, bool hasScrollBar,
                             bool cpuView)
{
    const int s = scale;
    const int bandBottom = bandTop + CProcessListModel::ROW_HEIGHT * s;
    RowColumns c;
    c.row = Rect{client.left, bandTop, hasScrollBar ? client.right - SCROLL_BAR_WIDTH * s : client.right + s, bandBottom};
    c.name = Rect{client.left + 4 * s, bandTop, client.left + (landscape ? 130 : 100) * s, bandBottom};
    c.nameTextRight = c.name.right - NAME_GAP * s;
    c.pid = Rect{c.name.right, bandTop, c.name.right + (landscape ? 85 : 60) * s, bandBottom};
    c.value = Rect{c.pid.right, bandTop, c.pid.right + (landscape ? 87 : 62) * s, bandBottom};
    if (!cpuView) {
        c.value.left += 3 * s;
        c.value.right += 3 * s;
    }
    const int visibleRight = hasScrollBar ? client.right - SCROLL_BAR_WIDTH * s : client.right - s;
    // The value column may reach under the scroll bar, so its room ends at the visible edge. For a
    // client 236 wide with a scroll bar at scale 1, memory values span 163 to 225 but only 222 is
    // visible, leaving 59.
    c.valueRoom = std::max(0, std::min(c.value.right, visibleRight) - c.value.left);
    return c;
}

Color RowFillColor(int rowIndex, bool selected, int deviceType)
{
    if (selected)
        return deviceType == DEVICE_TYPE_WM2005 ? SELECTED_FILL_WM2005 : SELECTED_FILL;
    // The shade follows the row's index in the whole list, not its place on the page, so stripes
    // move with the rows when scrolling.
    return (rowIndex % 2) != 0 ? ODD_ROW_FILL : EVEN_ROW_FILL;
}

Color RowTextColor(bool selected)
{
    return selected ? 0xFFFFFF : 0x000000;
}

std::wstring FormatProcessId(std::uint32_t processId)
{
    // Eight hexadecimal digits hold any 32-bit id: 4660 becomes 00001234.
    wchar_t text[16];
    std::swprintf(text, 16, L"%08lX", static_cast<unsigned long>(processId));
    return text;
}

namespace {

// A process as the messages about ending it name it: "name (PID 0000ABCD)".
std::wstring NameAndId(const ProcessRecord& record)
{
    return record.exeFile + L" (PID " + FormatProcessId(record.processId) + L")";
}

} // namespace

std::wstring TerminateWarningText(const ProcessRecord& record)
{
    return L"WARNING: Terminating a process can cause undesired results including loss of data and system "
           L"instability. Are you sure you want to terminate the process " +
           NameAndId(record) + L"?";
}

std::wstring TerminateRefusalText(const ProcessRecord& record, bool ended)
{
    const std::wstring named = NameAndId(record);
    if (ended)
        return named + L" has already ended.";
    return named + L" cannot be terminated: the system does not allow Gaugewell to open it.";
}

std::wstring FormatCpuShare(float share)
{
    return Format(L"%2.2f", share);
}

// Tries KB, MB and GB in turn and keeps the first text that fits: 1572864 bytes give "1536.0 KB",
// or "1.5 MB" if that is too wide. When none fits the GB text is returned anyway, and without a
// fits function the answer is in KB.
std::wstring FormatMemory(float bytes, const std::function<bool(const std::wstring&)>& fits)
{
    static const wchar_t* const FORMATS[] = {L"%2.1f KB", L"%2.1f MB", L"%2.1f GB"};
    double value = static_cast<double>(bytes) / 1024.0;
    std::wstring text;
    for (const wchar_t* format : FORMATS) {
        text = Format(format, value);
        if (!fits || fits(text))
            break;
        value /= 1024.0;
    }
    return text;
}

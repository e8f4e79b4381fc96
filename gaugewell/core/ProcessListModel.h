#pragma once
// The process list's rows and view state, shared by the sampler thread
// (MergeSnapshot) and the user-interface thread (painting, taps, keys,
// terminate, the view menu). Every member is guarded by one lock; callers get
// copies.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "gaugewell/core/ProcessRecord.h"
#include "gaugewell/core/ProcessSampler.h"

constexpr unsigned KEY_UP = 0x26;   // VK_UP
constexpr unsigned KEY_DOWN = 0x28; // VK_DOWN

struct ProcessRow {
    std::wstring text;
    ProcessRecord record;
};

struct SortSettings {
    bool byName = false;
    bool nameAscending = false;
    bool byValue = false;
    bool valueDescending = false; // the value direction flag: greater values first
};

// Sorts the first count entries with the list's exchange pattern.
void SortSnapshot(std::vector<ProcessRecord>& snapshot, std::size_t count, const SortSettings& sort, bool cpuView);

struct VisibleRow {
    int index = 0;
    ProcessRow row;
    bool selected = false;
};

struct ListTapResult {
    bool scrollDown = false; // the scroll bar moves one step
};

struct ListKeyResult {
    bool redraw = false;
    unsigned forwardKey = 0; // key the scroll bar receives, 0 for none
};

class CProcessListModel : public ISnapshotSink {
public:
    static constexpr int ROW_HEIGHT = 18;

    void SetScale(int scale);
    int Scale() const;
    int RowHeight() const;
    void SetModulePath(const std::wstring& path);
    // The view: true shows CPU shares, false memory. Sorting by value follows it.
    void SetCpuView(bool cpuView);
    bool CpuView() const;

    // Resets top and selection and fits the page to the client height.
    void Layout(int clientHeight);

    void MergeSnapshot(std::vector<ProcessRecord>& snapshot, std::size_t count) override;
    // Called on the sampler thread after each merge, outside the lock, with the new row count.
    void SetMergeListener(std::function<void(std::size_t)> listener);

    int RowCount() const;
    int TopRow() const;
    // The selection follows its process (id and creation time) through merges;
    // -1 once that process is gone.
    int SelectedIndex() const;
    int RowsPerPage() const;
    // Number of snapshots merged so far.
    unsigned Merges() const;
    bool CopyRowRecord(int index, ProcessRecord& record) const;
    // Index of the row showing this process, or -1.
    int IndexOfProcess(const ProcessKey& key) const;
    // The processes of all rows, in row order.
    std::vector<ProcessKey> RowKeys() const;
    bool RemoveRow(int index);
    void SetTopRow(int top);

    ListTapResult TapUp(int y);
    ListKeyResult KeyDown(unsigned key);

    // Header taps of the frame; they take effect at the next merge.
    void TapProcessHeader();
    void TapValueHeader();
    SortSettings Sort() const;

    // The full rows of the page and the partially visible one below them.
    std::vector<VisibleRow> VisibleRows() const;

private:
    // Called with the lock held whenever the user or a reset moves the selection.
    void RememberSelectedProcess();

    mutable std::mutex m_lock;
    std::vector<ProcessRow> m_rows;
    int m_topRow = 0;
    int m_selectedRow = 0;
    bool m_selectedProcessKnown = false;
    ProcessKey m_selectedProcess;
    int m_rowsPerPage = 0;
    int m_scale = 1;
    bool m_cpuView = true;
    unsigned m_merges = 0;
    SortSettings m_sort;
    std::wstring m_modulePath;
    std::function<void(std::size_t)> m_mergeListener;
};

// What one band of the list shows. After a merge only the bands whose content
// changed are painted again: most processes keep their figures from cycle to cycle.
struct BandContent {
    int rowIndex = 0; // its parity picks the fill
    ProcessKey process; // a new process under a reused id may show another icon
    std::wstring name;
    std::wstring value;
    bool selected = false;
    bool operator==(const BandContent& other) const
    {
        return rowIndex == other.rowIndex && process == other.process && name == other.name &&
               value == other.value && selected == other.selected;
    }
};

std::vector<BandContent> BandContents(const std::vector<VisibleRow>& rows, bool cpuView);
// Bands, counted from the top of the list, that differ; bands that appear or go count too.
std::vector<int> ChangedBands(const std::vector<BandContent>& before, const std::vector<BandContent>& after);

// Painting geometry and texts of one row.
struct RowColumns {
    Rect row;
    Rect name;
    int nameTextRight = 0; // where a name's text ends: background is kept before the id column
    Rect pid;
    Rect value;
    int valueRoom = 0; // width of the value column left visible beside the scroll bar or border
};

RowColumns ComputeRowColumns(const Rect& client, int bandTop, int scale, bool landscape, bool hasScrollBar,
                             bool cpuView);
Color RowFillColor(int rowIndex, bool selected, int deviceType);
Color RowTextColor(bool selected);
std::wstring FormatProcessId(std::uint32_t processId);
// The warning before a process is ended; it names the process by name and id.
std::wstring TerminateWarningText(const ProcessRecord& record);
// What the user is told instead when the process cannot be ended: it has
// ended already (its id names no process, or another one), or the system
// does not let the monitor open it.
std::wstring TerminateRefusalText(const ProcessRecord& record, bool ended);
std::wstring FormatCpuShare(float share);
// Kilobytes, else megabytes, else gigabytes, with one decimal: the first whose
// text fits (by the caller's measure; without one, kilobytes).
std::wstring FormatMemory(float bytes, const std::function<bool(const std::wstring&)>& fits = nullptr);

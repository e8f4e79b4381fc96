#include "gaugewell/win32/ProcessListWnd.h"

#include <cstdio>
#include <string>

#include "base/win32/RectConvert.h"
#include "kit/core/DeviceProfile.h"
#include "kit/win32/KitGlobals.h"
#include "kit/win32/ProgramIcon.h"
#include "kit/win32/SkinMessageBox.h"

namespace {

// Posted by the sampler thread after each merge; wParam is the row count.
constexpr UINT WM_SNAPSHOT_MERGED = WM_APP + 0x89;
constexpr int FONT_HEIGHT = 13;
constexpr COLORREF BACKGROUND = RGB(255, 255, 255);
constexpr DWORD MODULE_PATH_LENGTH = 256;
constexpr int ICON_ADVANCE = 24;
constexpr int ICON_SIZE = 16;
constexpr UINT TERMINATE_STYLE = MB_OKCANCEL;
const wchar_t TERMINATE_CAPTION[] = L"Gaugewell";

// When the environment names this file, the rows are written to it after each
// merge: the end-to-end tests cannot read a custom-drawn list otherwise.
const wchar_t ROWS_LOG_VARIABLE[] = L"GAUGEWELL_ROWS_LOG";

std::string Utf8(const std::wstring& text)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string result(size > 0 ? size : 0, '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &result[0], size, nullptr,
                              nullptr);
    return result;
}

void WriteRowsLog(const CProcessListModel& model, unsigned merges)
{
    wchar_t path[MAX_PATH] = L"";
    const DWORD length = ::GetEnvironmentVariableW(ROWS_LOG_VARIABLE, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    std::string text = "VIEW ";
    text += g_bCpuView.load() ? "cpu" : "mem";
    text += " SELECTED " + std::to_string(model.SelectedIndex()) + " TOP " + std::to_string(model.TopRow()) +
            " MERGES " + std::to_string(merges) + "\n";
    ProcessRecord record;
    for (int i = 0; model.CopyRowRecord(i, record); ++i) {
        char values[64];
        std::snprintf(values, sizeof(values), " %.2f %.0f\n", record.cpuShare, record.memory);
        text += "ROW " + std::to_string(record.processId) + " " + Utf8(record.exeFile) + values;
    }
    // Written aside and moved over the old file, so that a reader never sees half of it.
    const std::wstring partial = std::wstring(path) + L".part";
    KernelHandle file(::CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                    nullptr));
    if (!file)
        return;
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    file.Reset();
    ::MoveFileExW(partial.c_str(), path, MOVEFILE_REPLACE_EXISTING);
}

// Beside the rows log, the warning last shown: the skinned box draws its text.
void WriteWarningLog(const std::wstring& warning)
{
    wchar_t path[MAX_PATH] = L"";
    const DWORD length = ::GetEnvironmentVariableW(ROWS_LOG_VARIABLE, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH - 16)
        return;
    KernelHandle file(::CreateFileW((std::wstring(path) + L".warning").c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return;
    const std::string text = Utf8(warning) + "\n";
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// The file name of a path, which is what the process list shows.
std::wstring FileNameOf(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The process behind an open handle is still the one the row showed: its id
// may have been given to a new process since the last merge.
bool IsProcessNamed(HANDLE process, const std::wstring& exeFile)
{
    wchar_t path[MAX_PATH] = L"";
    DWORD length = MAX_PATH;
    if (!::QueryFullProcessImageNameW(process, 0, path, &length))
        return false;
    return ::lstrcmpiW(FileNameOf(std::wstring(path, length)).c_str(), exeFile.c_str()) == 0;
}

} // namespace

CProcessListWnd::CProcessListWnd() : m_sampler(m_platform, m_model) {}

HICON CProcessListWnd::IconOf(const ProcessRecord& record)
{
    if (record.processId == 0)
        return nullptr;
    auto found = m_icons.find(record.processId);
    if (found != m_icons.end() && found->second.exeFile == record.exeFile)
        return found->second.icon;
    CachedIcon entry{record.exeFile, LoadProgramIcon(static_cast<DWORD>(record.processId), nullptr, ICON_SIZE * m_scale)};
    HICON icon = entry.icon;
    m_icons[record.processId] = std::move(entry);
    return icon;
}

void CProcessListWnd::ForgetEndedProcessIcons()
{
    for (auto it = m_icons.begin(); it != m_icons.end();) {
        if (m_model.IndexOfProcess(it->first) < 0)
            it = m_icons.erase(it);
        else
            ++it;
    }
}

CProcessListWnd::~CProcessListWnd()
{
    StopSampler();
}

void CProcessListWnd::SetScale(int scale)
{
    m_scale = scale;
    m_model.SetScale(scale);
}

BOOL CProcessListWnd::Create(const RECT& rect, CWnd* parent)
{
    return CreateEx(0, L"FormulasWnd", L"", WS_CHILD | WS_VISIBLE, rect, parent->m_hWnd,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(CONTROL_ID)));
}

int CProcessListWnd::OnCreate(CREATESTRUCTW*)
{
    Layout();
    wchar_t path[MODULE_PATH_LENGTH + 1] = L"";
    ::GetModuleFileNameW(nullptr, path, MODULE_PATH_LENGTH);
    m_modulePath = path;
    m_model.SetModulePath(m_modulePath);
    StartSampler();
    return 0;
}

void CProcessListWnd::Layout()
{
    const RECT rc = GetClientRect();
    m_model.Layout(rc.bottom - rc.top);
    const int width = ScrollBarModel::WIDTH * m_scale;
    m_scrollBarRect = RECT{rc.right - width, rc.top, rc.right, rc.bottom};
    if (m_scrollBar) {
        m_sampler.Resume();
        m_scrollBar->DestroyWindow();
    }
    m_scrollBar = std::make_unique<CListScrollBar>();
    if (!m_scrollBar->Create(m_scrollBarRect, this, m_scale)) {
        m_scrollBar.reset();
        return;
    }
    m_scrollBar->Model().SetPage(m_model.RowsPerPage());
    m_scrollBar->Model().SetRange(ScrollBarModel::INITIAL_RANGE);
    m_scrollBar->ShowWindow(SW_HIDE);
}

void CProcessListWnd::Relayout()
{
    Layout();
    Invalidate();
}

void CProcessListWnd::StartSampler()
{
    const HWND list = m_hWnd;
    // Only a posted message leaves the sampler thread: it never waits for this one.
    m_model.SetMergeListener([list](std::size_t rows) { ::PostMessageW(list, WM_SNAPSHOT_MERGED, rows, 0); });
    DWORD threadId = 0;
    m_samplerThread.Reset(::CreateThread(nullptr, 0, SamplerThread, this, CREATE_SUSPENDED, &threadId));
    if (m_samplerThread)
        ::ResumeThread(m_samplerThread);
}

DWORD WINAPI CProcessListWnd::SamplerThread(LPVOID parameter)
{
    static_cast<CProcessListWnd*>(parameter)->m_sampler.SamplerThreadProc();
    return 0;
}

void CProcessListWnd::StopSampler()
{
    if (!m_samplerThread)
        return;
    m_sampler.RequestStop();
    ::WaitForSingleObject(m_samplerThread, INFINITE);
    m_samplerThread.Reset();
    m_model.SetMergeListener(nullptr);
}

void CProcessListWnd::OnDestroy()
{
    StopSampler();
    if (m_scrollBar) {
        m_scrollBar->DestroyWindow();
        m_scrollBar.reset();
    }
}

LRESULT CProcessListWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_LISTSCROLL:
        m_model.SetTopRow(static_cast<int>(wParam));
        RedrawNow();
        return 0;
    case WM_SNAPSHOT_MERGED:
        OnSnapshotMerged();
        return 0;
    case CListScrollBar::WM_SCROLLBAR_RELEASED:
        m_sampler.Resume();
        return 0;
    case WM_LBUTTONDBLCLK:
        OnLButtonDown(static_cast<UINT>(wParam), PointFromLParam(lParam));
        return 0;
    default:
        return CWnd::WindowProc(msg, wParam, lParam);
    }
}

void CProcessListWnd::OnSnapshotMerged()
{
    ++m_merges;
    if (m_scrollBar) {
        if (!::IsWindowVisible(m_scrollBar->m_hWnd))
            m_scrollBar->ShowWindow(SW_SHOW);
        m_scrollBar->SetRange(m_model.RowCount());
    }
    ForgetEndedProcessIcons();
    // Only the bands that show something new: most processes keep their figures.
    std::vector<BandContent> bands = BandContents(m_model.VisibleRows(), g_bCpuView.load());
    const RECT rc = GetClientRect();
    const int rowHeight = m_model.RowHeight();
    for (int band : ChangedBands(m_paintedBands, bands)) {
        const RECT area{rc.left, band * rowHeight, rc.right, (band + 1) * rowHeight};
        ::InvalidateRect(m_hWnd, &area, FALSE);
    }
    m_paintedBands = std::move(bands);
    WriteRowsLog(m_model, m_merges);
}

BOOL CProcessListWnd::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN) {
        SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
        return TRUE;
    }
    // The rows hold still while the stylus is on the scroll bar.
    if (m_scrollBar && msg->hwnd == m_scrollBar->m_hWnd) {
        if (msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONDBLCLK)
            m_sampler.Pause();
        else if (msg->message == WM_LBUTTONUP)
            m_sampler.Resume();
    }
    return FALSE;
}

void CProcessListWnd::OnLButtonDown(UINT, POINT)
{
    ::SetCapture(m_hWnd);
}

void CProcessListWnd::OnLButtonUp(UINT, POINT pt)
{
    ::ReleaseCapture();
    if (pt.y < 0)
        return;
    const ListTapResult result = m_model.TapUp(pt.y);
    if (result.scrollDown && m_scrollBar)
        m_scrollBar->ScrollDown(1);
    Invalidate();
}

void CProcessListWnd::OnKeyDown(UINT vk, UINT, UINT)
{
    const ListKeyResult result = m_model.KeyDown(vk);
    if (result.forwardKey != 0 && m_scrollBar)
        m_scrollBar->SendMessage(WM_KEYDOWN, result.forwardKey, 0);
    if (result.redraw)
        RedrawNow();
}

BOOL CProcessListWnd::RemoveRow(int index)
{
    if (!m_model.RemoveRow(index))
        return FALSE;
    if (m_scrollBar) {
        if (!m_scrollBar->Model().DecrementRange()) {
            // The rows fit on a page now; the next re-layout brings the bar back.
            m_sampler.Resume();
            m_scrollBar->DestroyWindow();
            m_scrollBar.reset();
        } else {
            m_scrollBar->ScrollUp(m_scrollBar->Model().Position());
        }
    }
    Invalidate();
    return TRUE;
}

void CProcessListWnd::TerminateSelected()
{
    // The process is taken, and a handle to it held, before asking: merges go
    // on behind the warning, and its id must not pass to another process
    // before the answer. Only the process named in the warning may end.
    ProcessRecord record;
    if (!m_model.CopyRowRecord(m_model.SelectedIndex(), record))
        return;
    KernelHandle process;
    if (record.processId != 0)
        process.Reset(::OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, record.processId));
    const std::wstring warning = TerminateWarningText(record);
    WriteWarningLog(warning);
    CWnd* owner = AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr;
    CSkinMessageBox box(owner);
    int answer = box.Show(warning, TERMINATE_CAPTION, TERMINATE_STYLE, FALSE, FALSE);
    // Without its skin the box shows nothing; the warning must still be seen
    // and answered, so the system's box asks instead.
    if (answer == MSGBOX_RESULT_NO_SKIN)
        answer = ::MessageBoxW(owner ? owner->m_hWnd : nullptr, warning.c_str(), TERMINATE_CAPTION, TERMINATE_STYLE);
    if ((answer & 0x0F) != IDOK)
        return;
    DWORD exitCode = 0;
    if (!process || !::GetExitCodeProcess(process, &exitCode) || !IsProcessNamed(process, record.exeFile))
        return;
    RemoveRow(m_model.IndexOfProcess(record.processId));
    ::TerminateProcess(process, exitCode);
}

void CProcessListWnd::OnPaint()
{
    PaintDc dc(m_hWnd);
    Draw(dc, dc.Info().rcPaint);
}

void CProcessListWnd::RedrawNow()
{
    WindowDc dc(m_hWnd);
    Draw(dc, GetClientRect());
}

void CProcessListWnd::Draw(HDC target, const RECT& area)
{
    const RECT rc = GetClientRect();
    RECT clip{};
    if (!::IntersectRect(&clip, &area, &rc))
        return;
    // The back buffer covers only the area to paint; drawing keeps client coordinates.
    BackBuffer buffer(target, clip.right - clip.left, clip.bottom - clip.top);
    if (!buffer.IsValid())
        return;
    HDC dc = buffer.Dc();
    ::SetViewportOrgEx(dc, -clip.left, -clip.top, nullptr);
    const int s = m_scale;
    {
        GdiBrush background(::CreateSolidBrush(BACKGROUND));
        ::FillRect(dc, &clip, background);
    }
    GdiFont font(::CreateFontW(FONT_HEIGHT * s, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                               ANTIALIASED_QUALITY, FF_SWISS, L"Tahoma"));
    ScopedSelect useFont(dc, font);
    ::SetBkMode(dc, TRANSPARENT);

    const bool cpuView = g_bCpuView.load();
    const bool landscape = GetScreenOrientation() == SCREEN_LANDSCAPE;
    const Rect client{rc.left, rc.top, rc.right, rc.bottom};
    const int rowHeight = m_model.RowHeight();
    const std::vector<VisibleRow> rows = m_model.VisibleRows();
    if (::EqualRect(&clip, &rc))
        m_paintedBands = BandContents(rows, cpuView);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const VisibleRow& visible = rows[i];
        const ProcessRecord& record = visible.row.record;
        const int bandTop = static_cast<int>(i) * rowHeight;
        if (bandTop >= clip.bottom || bandTop + rowHeight <= clip.top)
            continue;
        const RowColumns columns = ComputeRowColumns(client, bandTop, s, landscape, m_scrollBar != nullptr, cpuView);

        GdiBrush fill(::CreateSolidBrush(RowFillColor(visible.index, visible.selected, g_nDeviceType)));
        RECT rowRect = ToRECT(columns.row);
        ::FillRect(dc, &rowRect, fill);
        ::SetTextColor(dc, RowTextColor(visible.selected));

        RECT name = ToRECT(columns.name);
        if (HICON icon = IconOf(record)) {
            ::DrawIconEx(dc, name.left, bandTop + s, icon, 0, 0, 0, nullptr, DI_NORMAL);
            name.left += ICON_ADVANCE * s;
        }
        ::DrawTextW(dc, visible.row.text.c_str(), -1, &name, DT_SINGLELINE | DT_VCENTER | DT_LEFT);

        RECT pid = ToRECT(columns.pid);
        ::DrawTextW(dc, FormatProcessId(record.processId).c_str(), -1, &pid, DT_SINGLELINE | DT_VCENTER | DT_CENTER);

        RECT value = ToRECT(columns.value);
        const auto fits = [dc, &columns](const std::wstring& text) {
            SIZE extent{};
            return ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent) &&
                   extent.cx <= columns.valueRoom;
        };
        if (cpuView)
            ::DrawTextW(dc, FormatCpuShare(record.cpuShare).c_str(), -1, &value, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        else
            ::DrawTextW(dc, FormatMemory(record.memory, fits).c_str(), -1, &value, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    }

    GdiPen pen(::CreatePen(PS_SOLID, s, RGB(0, 0, 0)));
    ScopedSelect usePen(dc, pen);
    ScopedSelect noFill(dc, ::GetStockObject(NULL_BRUSH));
    const int inset = s / 2;
    ::Rectangle(dc, rc.left + inset, rc.top + inset, rc.right - inset, rc.bottom - inset);
    ::SetViewportOrgEx(dc, 0, 0, nullptr);
    buffer.CopyTo(target, clip.left, clip.top);
}

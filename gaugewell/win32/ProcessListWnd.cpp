/*
 * Ties the list window, its scroll bar and a sampler thread together around one shared model.
 * OnCreate lays out the window and then starts the thread; each merge posts a message back, on
 * which the window's own thread updates the scroll range, drops unused icons and invalidates the
 * bands that changed. Pressing the scroll bar pauses the sampler and releasing it resumes it. The
 * thread must have ended before the members go, so both OnDestroy and the destructor stop it, and
 * the second call finds no handle and does nothing.
 */
#include "gaugewell/win32/ProcessListWnd.h"

#include "gaugewell/win32/RowsLog.h"

namespace {

// Posted by the sampler thread after each merge; wParam is the row count.
constexpr UINT WM_SNAPSHOT_MERGED = WM_APP + 0x89;
constexpr DWORD MODULE_PATH_LENGTH = 256;
constexpr int ICON_SIZE = 16;

} // namespace

// The sampler works on the platform and the model, so both must stay declared before it in the
// class.
CProcessListWnd::CProcessListWnd() : m_sampler(m_platform, m_model) {}

CProcessListWnd::~CProcessListWnd()
{
    StopSampler();
}

// Belongs before Create, whose OnCreate already sizes the scroll bar with m_scale.
void CProcessListWnd::SetScale(int scale)
{
    m_scale = scale;
    m_model.SetScale(scale);
    m_icons.SetSize(ICON_SIZE * scale);
}

BOOL CProcessListWnd::Create(const RECT& rect, CFrameWnd* frame)
{
    m_frame = frame;
    return CreateEx(0, L"FormulasWnd", L"", WS_CHILD | WS_VISIBLE, rect, frame->m_hWnd,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(CONTROL_ID)));
}

int CProcessListWnd::OnCreate(CREATESTRUCTW*)
{
    Layout();
    wchar_t path[MODULE_PATH_LENGTH + 1] = L"";
    ::GetModuleFileNameW(nullptr, path, MODULE_PATH_LENGTH);
    m_modulePath = path;
    // Set before the thread starts, so that no merge runs without it.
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
    // The bar is made once and moved after that; one that a row removal took
    // away comes back here.
    if (m_scrollBar) {
        m_scrollBar->Reset(m_scrollBarRect);
    } else {
        m_scrollBar = std::make_unique<CListScrollBar>();
        if (!m_scrollBar->Create(m_scrollBarRect, this, m_scale)) {
            // The list works on without a bar, which is why its other methods test m_scrollBar
            // first.
            m_scrollBar.reset();
            return;
        }
    }
    m_scrollBar->Model().SetPage(m_model.RowsPerPage());
    m_scrollBar->Model().SetRange(ScrollBarModel::INITIAL_RANGE);
    // The range above is a placeholder: the bar stays hidden until the next merge sets the real
    // row count and shows it.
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
    // Created suspended so that m_samplerThread is already set when the thread begins to run.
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
    // Cleared only after the wait, when no merge can still be calling the listener.
    m_model.SetMergeListener(nullptr);
}

void CProcessListWnd::PauseSampler()
{
    // Returns once a merge under way is done: from here on the rows hold still.
    m_sampler.Pause();
    WriteRowsLog(m_model, true);
}

void CProcessListWnd::ResumeSampler()
{
    // One release can arrive twice, as the button message and as WM_SCROLLBAR_RELEASED; only the
    // call that ends a pause writes the log.
    const bool wasPaused = m_sampler.Paused();
    m_sampler.Resume();
    if (wasPaused)
        WriteRowsLog(m_model, false);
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
        ResumeSampler();
        return 0;
    // The second of two quick taps comes as a double click; treating it as a press gives it the
    // mouse capture too.
    case WM_LBUTTONDBLCLK:
        OnLButtonDown(static_cast<UINT>(wParam), PointFromLParam(lParam));
        return 0;
    default:
        return CWnd::WindowProc(msg, wParam, lParam);
    }
}

void CProcessListWnd::OnSnapshotMerged()
{
    if (m_scrollBar) {
        if (!::IsWindowVisible(m_scrollBar->m_hWnd))
            m_scrollBar->ShowWindow(SW_SHOW);
        m_scrollBar->SetRange(m_model.RowCount());
    }
    m_icons.ForgetEndedProcesses(m_model);
    // Only the bands that show something new: most processes keep their figures.
    std::vector<BandContent> bands = BandContents(m_model.VisibleRows(), m_model.CpuView());
    const RECT rc = GetClientRect();
    const int rowHeight = m_model.RowHeight();
    for (int band : ChangedBands(m_paintedBands, bands)) {
        const RECT area{rc.left, band * rowHeight, rc.right, (band + 1) * rowHeight};
        ::InvalidateRect(m_hWnd, &area, FALSE);
    }
    // Recorded before it is painted: the invalidated bands wait for OnPaint, which draws the
    // model's rows as they are then.
    m_paintedBands = std::move(bands);
    WriteRowsLog(m_model, m_sampler.Paused());
}

BOOL CProcessListWnd::PreTranslateMessage(MSG* msg)
{
    // Keys reach the list whichever window had the focus, and TRUE ends their usual dispatch.
    if (msg->message == WM_KEYDOWN) {
        SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
        return TRUE;
    }
    if (m_scrollBar && msg->hwnd == m_scrollBar->m_hWnd) {
        if (msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONDBLCLK)
            PauseSampler();
        else if (msg->message == WM_LBUTTONUP)
            ResumeSampler();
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
    // With the mouse captured, a release above the list still arrives here; it selects nothing.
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
        // The sampler is resumed before the bar is destroyed, since a bar destroyed while held
        // could no longer report its release and the pause would last.
        if (!m_scrollBar->Model().DecrementRange()) {
            // The rows fit on a page now; the next re-layout brings the bar back.
            ResumeSampler();
            m_scrollBar->DestroyWindow();
            m_scrollBar.reset();
        } else {
            // Scrolling up by the whole position returns to the top: from 7, up 7 gives 0.
            m_scrollBar->ScrollUp(m_scrollBar->Model().Position());
        }
    }
    Invalidate();
    return TRUE;
}

// Painting the process list: the rows of the page and the partially visible
// one below, each with its icon, name, id and value, and the border.
#include "base/win32/RectConvert.h"
#include "gaugewell/win32/ProcessListWnd.h"
#include "kit/core/DeviceProfile.h"
#include "kit/win32/KitGlobals.h"

namespace {

constexpr int FONT_HEIGHT = 13;
constexpr COLORREF BACKGROUND = RGB(255, 255, 255);
constexpr int ICON_ADVANCE = 24;

} // namespace

void CProcessListWnd::OnPaint()
{
    PaintDc dc(m_hWnd);
    Draw(dc, dc.Info().rcPaint);
}

// Paints the whole client area straight away, without waiting for WM_PAINT, so that a scroll or a
// key press shows at once.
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

    const bool cpuView = m_model.CpuView();
    const bool landscape = GetScreenOrientation() == SCREEN_LANDSCAPE;
    const Rect client{rc.left, rc.top, rc.right, rc.bottom};
    const int rowHeight = m_model.RowHeight();
    const std::vector<VisibleRow> rows = m_model.VisibleRows();
    // Only a paint of the whole client area may replace the record. After a partial one the other
    // bands can still show older rows, and OnSnapshotMerged would take them for up to date and
    // skip them.
    if (::EqualRect(&clip, &rc))
        m_paintedBands = BandContents(rows, cpuView);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const VisibleRow& visible = rows[i];
        const ProcessRecord& record = visible.row.record;
        const int bandTop = static_cast<int>(i) * rowHeight;
        // Bands that merely touch the clip are skipped as well. With rows 20 high and a clip from
        // 40 to 60, band 1 ends at 40 and band 3 starts at 60, so only band 2 is drawn.
        if (bandTop >= clip.bottom || bandTop + rowHeight <= clip.top)
            continue;
        const RowColumns columns = ComputeRowColumns(client, bandTop, s, landscape, m_scrollBar != nullptr, cpuView);

        GdiBrush fill(::CreateSolidBrush(RowFillColor(visible.index, visible.selected, g_nDeviceType)));
        RECT rowRect = ToRECT(columns.row);
        ::FillRect(dc, &rowRect, fill);
        ::SetTextColor(dc, RowTextColor(visible.selected));

        RECT name = ToRECT(columns.name);
        if (HICON icon = m_icons.IconOf(record)) {
            ::DrawIconEx(dc, name.left, bandTop + s, icon, 0, 0, 0, nullptr, DI_NORMAL);
            // SetScale asks for icons of 16 units, so an advance of 24 leaves a gap of 8 before
            // the name, times the scale.
            name.left += ICON_ADVANCE * s;
        }
        // A name too long for its column ends in dots rather than in half a letter.
        name.right = columns.nameTextRight;
        ::DrawTextW(dc, visible.row.text.c_str(), -1, &name,
                    DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);

        RECT pid = ToRECT(columns.pid);
        ::DrawTextW(dc, FormatProcessId(record.processId).c_str(), -1, &pid, DT_SINGLELINE | DT_VCENTER | DT_CENTER);

        RECT value = ToRECT(columns.value);
        // Measures in the font selected above, so it holds only while that font stays in the DC. A
        // failed measurement counts as not fitting.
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
    // Rectangle centres a wide pen on the outline, so without the inset its outer half would fall
    // outside the client area. At scale 2 the pen is 2 wide and the inset 1; at scale 1 no inset
    // is needed.
    const int inset = s / 2;
    ::Rectangle(dc, rc.left + inset, rc.top + inset, rc.right - inset, rc.bottom - inset);
    ::SetViewportOrgEx(dc, 0, 0, nullptr);
    buffer.CopyTo(target, clip.left, clip.top);
}

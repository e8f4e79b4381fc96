#include "flipdeck/win32/MainFrame.h"

#include "base/ShellContract.h"
#include "base/win32/Handles.h"
#include "base/win32/RectConvert.h"
#include "flipdeck/win32/FlipdeckApp.h"
#include "flipdeck/win32/PanelGdiSurface.h"
#include "flipdeck/win32/Win32WindowSystem.h"
#include "kit/core/DeviceProfile.h"
#include "kit/core/ImageArchive.h"
#include "kit/win32/BoldText.h"
#include "kit/win32/KitGlobals.h"
#include "kit/win32/ProgramIcon.h"
#include "kit/win32/SkinImage.h"
#include "platform/aygshell/aygshell.h"

namespace {

const wchar_t PANEL_CLASS_NAME[] = L"FlipdeckPanel";
const wchar_t FLIPDECK_KEY_PATH[] = L"Software\\ZANDREL\\Velmora\\Flipdeck";
// Sent by the shell when the screen turns or changes size.
const int PANEL_SHEETS[] = {SHEET_BUTTON_BAR, SHEET_BUTTONS,     SHEET_BUTTONS_FOCUSED, SHEET_TODAY,
                            SHEET_CLOSE_ICON, SHEET_COMMAND_BAR, SHEET_COMMANDS,        SHEET_COMMANDS_FOCUSED};

// Drawn only once a key has moved the focus, never by the first paint: these
// are decoded when a paint first asks for them.
bool DrawnWithFocusOnly(int sheet)
{
    return sheet == SHEET_BUTTONS_FOCUSED || sheet == SHEET_COMMANDS_FOCUSED;
}
constexpr int FONT_WEIGHT_BOLD = 700;
constexpr BYTE FONT_QUALITY = 5;
constexpr BYTE FONT_PITCH_AND_FAMILY = 0x20;

PanelKey KeyFromVirtualKey(UINT vk)
{
    switch (vk) {
    case VK_UP: return PanelKey::Up;
    case VK_DOWN: return PanelKey::Down;
    case VK_LEFT: return PanelKey::Left;
    case VK_RIGHT: return PanelKey::Right;
    case VK_RETURN: return PanelKey::Return;
    default: return PanelKey::Other;
    }
}

// The update handler of "Add to Exception": always available, never checked.
void UpdateAddToException(HMENU menu)
{
    ::EnableMenuItem(menu, ID_ADD_TO_EXCEPTION, MF_BYCOMMAND | MF_ENABLED);
    ::CheckMenuItem(menu, ID_ADD_TO_EXCEPTION, MF_BYCOMMAND | MF_UNCHECKED);
}

}  // namespace

CMainFrame::CMainFrame() : m_windows(CreateWin32WindowSystem()), m_orientation(GetScreenOrientation())
{
    m_fontHeight = 13 * g_nScreenScale;
}

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::LoadFrame(UINT resourceId, DWORD style, CWnd* parent)
{
    HINSTANCE instance = AfxGetInstanceHandle();
    const RECT rc{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    const DWORD frameStyle = WS_POPUP | (style & ~(FWS_ADDTOTITLE | WS_CAPTION | WS_THICKFRAME));
    return CreateEx(0, PANEL_CLASS_NAME, L"", frameStyle, rc, parent ? parent->m_hWnd : nullptr, nullptr, nullptr,
                    CS_DBLCLKS, ::LoadIconW(instance, MAKEINTRESOURCEW(resourceId)));
}

int CMainFrame::OnCreate(CREATESTRUCTW* cs)
{
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;
    m_commandCount = PANEL_COMMAND_COUNT;
    m_taskEntries = BuildMainWindowList(*m_windows);
    for (const TaskEntry& entry : m_taskEntries)
        m_titles.push_back(entry.title);
    m_taskIcons.resize(m_taskEntries.size());
    m_taskIconLooked.assign(m_taskEntries.size(), false);
    LoadSettings();
    LoadSkinImages();
    ComputeLayout();
    ApplyWindowPlacement();
    return 0;
}

void CMainFrame::OnDestroy()
{
    KillTimer(PANEL_HOLD_TIMER_ID);
    FreeSkinImages();
    m_input.Reset();
    m_showClose = m_showMinimize = m_showCloseAllButActive = m_showCloseAll = m_showToday = 0;
    m_buttonCount = 0;
    m_taskEntries.clear();
    m_titles.clear();
    m_taskIcons.clear();
    m_taskIconLooked.clear();
    m_programIcons.clear();
    m_classIcons.clear();
    m_genericIcon = nullptr;
    CFrameWnd::OnDestroy();
}

void CMainFrame::LoadSettings()
{
    g_registryStore.SetKeyPath(FLIPDECK_KEY_PATH);
    struct Setting {
        const wchar_t* name;
        int* member;
    };
    const Setting settings[] = {{L"Close Btn", &m_showClose},
                                {L"Minimize Btn", &m_showMinimize},
                                {L"Close All But Active Btn", &m_showCloseAllButActive},
                                {L"Close All Btn", &m_showCloseAll},
                                {L"Today", &m_showToday}};
    for (const Setting& s : settings) {
        std::uint32_t value = 1;
        if (!g_registryStore.ReadDword(&value, s.name)) {
            value = 1;
            g_registryStore.WriteDword(1, s.name);
        }
        // Anything but 0 shows the element.
        *s.member = value != 0 ? 1 : 0;
    }
    m_buttonCount = m_showClose + m_showMinimize + m_showCloseAllButActive + m_showCloseAll;
}

void CMainFrame::LoadSkinImages()
{
    m_skinIndexPath = g_skinConfig.GetSkinImagePath(L"Imageindex24", L"");
    m_skinDataPath = g_skinConfig.GetSkinImagePath(L"Imagedata24", L"");
    // One opening of the two files serves the pictures decoded now.
    CImageArchive archive;
    archive.Open(m_skinIndexPath, m_skinDataPath);
    for (int id : PANEL_SHEETS) {
        Sheet sheet{id, nullptr};
        if (!DrawnWithFocusOnly(id)) {
            sheet.image = std::make_unique<CPixelImage>();
            sheet.image->LoadFromArchive(archive, id);
        }
        m_sheets.push_back(std::move(sheet));
    }
}

void CMainFrame::FreeSkinImages()
{
    m_sheets.clear();
}

CPixelImage* CMainFrame::SheetImage(int sheet)
{
    for (Sheet& s : m_sheets) {
        if (s.id != sheet)
            continue;
        if (!s.image) {
            s.image = std::make_unique<CPixelImage>();
            s.image->LoadFromArchive(m_skinIndexPath, s.id, m_skinDataPath);
        }
        return s.image.get();
    }
    return nullptr;
}

HICON CMainFrame::TaskIcon(int task)
{
    if (task < 0 || task >= static_cast<int>(m_taskIcons.size()))
        return nullptr;
    if (m_taskIconLooked[task])
        return m_taskIcons[task];
    m_taskIconLooked[task] = true;
    const TaskEntry& entry = m_taskEntries[task];
    const HWND window = reinterpret_cast<HWND>(entry.window);
    const int size = PANEL_TASK_ICON_SIZE * g_nScreenScale;
    // Each file is read once, however many windows its program has.
    auto program = m_programIcons.find(entry.modulePath);
    if (program == m_programIcons.end())
        program = m_programIcons.emplace(entry.modulePath, LoadExecutableIcon(entry.modulePath, size)).first;
    if (program->second)
        return m_taskIcons[task] = program->second.Get();
    // Asked once per class of each process: the windows of a class share its icon.
    const std::pair<ProcessId, std::wstring> classKey{entry.processId, entry.className};
    auto cls = m_classIcons.find(classKey);
    if (cls == m_classIcons.end())
        cls = m_classIcons.emplace(classKey, CopyWindowClassIcon(window, size)).first;
    if (cls->second)
        return m_taskIcons[task] = cls->second.Get();
    if (!m_genericIcon)
        m_genericIcon = SharedGenericIcon(size);
    return m_taskIcons[task] = m_genericIcon;
}

void CMainFrame::ComputeLayout()
{
    PanelSettings settings;
    settings.showButton[PANEL_BUTTON_CLOSE] = m_showClose != 0;
    settings.showButton[PANEL_BUTTON_MINIMIZE] = m_showMinimize != 0;
    settings.showButton[PANEL_BUTTON_CLOSE_ALL_BUT_ACTIVE] = m_showCloseAllButActive != 0;
    settings.showButton[PANEL_BUTTON_CLOSE_ALL] = m_showCloseAll != 0;
    settings.showToday = m_showToday != 0;
    m_layout = ::ComputeLayout(settings, static_cast<int>(m_taskEntries.size()), g_nScreenScale,
                               ::GetSystemMetrics(SM_CXSCREEN), m_orientation == SCREEN_PORTRAIT);
}

void CMainFrame::ApplyWindowPlacement()
{
    if (HWND menuBar = SHFindMenuBar(m_hWnd))
        ::ShowWindow(menuBar, SW_HIDE);
    SHFullScreen(m_hWnd, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON);
    // Moved only when it is elsewhere: each activation places the panel again.
    const RECT target = ToRECT(m_layout.window);
    RECT current{};
    if (!::GetWindowRect(m_hWnd, &current) || !::EqualRect(&current, &target))
        MoveWindow(target, FALSE);
}

void CMainFrame::OnPaint()
{
    PaintDc dc(m_hWnd);
    Paint(dc);
    m_painted = true;
}

BOOL CMainFrame::OnEraseBkgnd(HDC dc)
{
    // Showing the window erases it before the first paint, and what lies on the
    // screen then is an empty surface: the first frame is the whole panel, drawn
    // here. That frame is complete, so the window is validated and the paint that
    // would follow at once is skipped. Later the paint covers every pixel by itself.
    if (!m_painted) {
        Paint(dc);
        m_painted = true;
        ::ValidateRect(m_hWnd, nullptr);
    }
    return TRUE;
}

void CMainFrame::Paint(HDC target)
{
    const RECT client = GetClientRect();
    // A section, so the sprite cells are drawn on its pixels.
    CSkinImage buffer;
    buffer.Create(client.right, client.bottom, target);
    HDC dc = buffer.Bitmap() ? buffer.GetMemDC() : nullptr;
    if (!dc)
        return;
    GdiFont font(::CreateFontW(m_fontHeight, 0, 0, 0, FONT_WEIGHT_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, FONT_QUALITY, FONT_PITCH_AND_FAMILY,
                               m_fontFace.c_str()));
    ScopedSelect selectFont(dc, font);
    ::SetBkMode(dc, TRANSPARENT);

    PanelGdiSurface surface(
        buffer, g_nScreenScale, NeedsSyntheticBold(font), [this](int sheet) { return SheetImage(sheet); },
        [this](int task) { return TaskIcon(task); });
    PanelPaintInput in;
    in.layout = &m_layout;
    in.input = &m_input;
    in.titles = &m_titles;
    in.colors = m_colors;
    in.client = ToRect(client);
    PaintPanel(surface, in, m_keyColor);
    ::BitBlt(target, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
}

void CMainFrame::OnActivate(UINT state, HWND, BOOL)
{
    if (m_questionOpen)
        return;
    if (state == WA_INACTIVE && m_closeOnDeactivate) {
        SHFullScreen(m_hWnd, g_bStartedOverApp ? (SHFS_SHOWSTARTICON | SHFS_SHOWSIPBUTTON) : SHFS_SHOWSTARTICON);
        PostClose();
        return;
    }
    if (state == WA_ACTIVE)
        m_closeOnDeactivate = true;
    // Invalidated first: when the placement erases the window, as the first
    // activation does, the frame drawn there is the whole panel and no second
    // paint follows.
    Invalidate();
    ApplyWindowPlacement();
}

void CMainFrame::OnSettingChange(UINT flag, const wchar_t*)
{
    if (flag == SETTINGCHANGE_RESET)
        ReanchorAfterScreenChange();
}

void CMainFrame::OnDisplayChange(int, int, int)
{
    ReanchorAfterScreenChange();
}

void CMainFrame::ReanchorAfterScreenChange()
{
    // The task list, the settings and the orientation code stay as they were.
    FreeSkinImages();
    LoadSkinImages();
    ComputeLayout();
    ApplyWindowPlacement();
    Invalidate();
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg)
{
    // Every key goes to the panel's own handler, whichever window it was meant for.
    if (msg->message == WM_KEYDOWN) {
        ::SendMessageW(m_hWnd, WM_KEYDOWN, msg->wParam, msg->lParam);
        return TRUE;
    }
    return CFrameWnd::PreTranslateMessage(msg);
}

void CMainFrame::OnLButtonDown(UINT, POINT pt)
{
    if (m_questionOpen)
        return;
    ::SetCapture(m_hWnd);
    if (m_input.ButtonDown(m_layout, ToPoint(pt)))
        SetTimer(PANEL_HOLD_TIMER_ID, PANEL_HOLD_DELAY_MS);
    Invalidate();
}

void CMainFrame::OnLButtonUp(UINT, POINT)
{
    if (m_questionOpen)
        return;
    KillTimer(PANEL_HOLD_TIMER_ID);
    const PanelInput::Release release = m_input.ButtonUp();
    if (!release.releaseCapture)
        return;
    ::ReleaseCapture();
    for (const PanelAction& action : release.actions)
        RunAction(action);
    Invalidate();
}

void CMainFrame::OnTimer(UINT_PTR id)
{
    if (id != PANEL_HOLD_TIMER_ID || m_questionOpen)
        return;
    KillTimer(PANEL_HOLD_TIMER_ID);
    Point anchor;
    if (!m_input.HoldAnchor(m_layout, anchor))
        return;
    POINT pt{anchor.x, anchor.y};
    ::ClientToScreen(m_hWnd, &pt);
    MenuHandle menu(::LoadMenuW(AfxGetInstanceHandle(), MAKEINTRESOURCEW(IDR_HOLD_MENU)));
    HMENU popup = menu ? ::GetSubMenu(menu, 0) : nullptr;
    UINT command = 0;
    if (popup) {
        UpdateAddToException(popup);
        NestedLoop loop(*this);
        // The chosen command comes back here rather than as a notification, which
        // desktop menus suppress with TPM_NONOTIFY.
        command = static_cast<UINT>(::TrackPopupMenu(popup, TPM_NONOTIFY | TPM_RETURNCMD, pt.x, pt.y, 0, m_hWnd, nullptr));
    }
    m_input.MarkHoldMenuShown();
    menu.Reset();
    if (command != 0)
        SendMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void CMainFrame::OnKeyDown(UINT vk, UINT, UINT)
{
    if (m_questionOpen)
        return;
    const std::optional<PanelAction> action = m_input.KeyDown(m_layout, KeyFromVirtualKey(vk));
    if (action)
        RunAction(*action);
    Invalidate();
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM)
{
    if (LOWORD(wParam) != ID_ADD_TO_EXCEPTION)
        return FALSE;
    AddToException();
    return TRUE;
}

void CMainFrame::OnInitMenuPopup(HMENU menu, UINT, BOOL)
{
    UpdateAddToException(menu);
}

/*
 * Starts the program, runs its message loop and routes window messages to CWnd objects. AfxWinMain
 * fills in the registered CWinApp, calls InitInstance and enters Run. StaticWindowProc looks up
 * the object of a window handle in a shared table and passes it the message. A window enters that
 * table at WM_NCCREATE or through Attach, and leaves it at WM_NCDESTROY or in the CWnd destructor.
 * Destruction of the main window posts the quit message that ends Run.
 */
#include "kit/win32/Framework.h"

#include <unordered_map>

namespace {

// Set by the CWinApp constructor, so an application object must exist before AfxWinMain runs.
CWinApp* g_pApp = nullptr;

// The object behind each window the framework drives. It is kept in the process,
// not with the window (user data, a property): other programs can write those,
// and a subclass installed by someone else may use them, but nobody else reaches
// this table. Looking a window up asks nothing of the window system.
class WindowObjects {
public:
    void Bind(HWND hwnd, CWnd* wnd)
    {
        ::AcquireSRWLockExclusive(&m_lock);
        m_objects[hwnd] = wnd;
        ::ReleaseSRWLockExclusive(&m_lock);
    }
    void Unbind(HWND hwnd)
    {
        ::AcquireSRWLockExclusive(&m_lock);
        m_objects.erase(hwnd);
        ::ReleaseSRWLockExclusive(&m_lock);
    }
    // The lock covers the table, not the object: the pointer is good only while the CWnd lives.
    CWnd* Find(HWND hwnd)
    {
        ::AcquireSRWLockShared(&m_lock);
        const auto found = m_objects.find(hwnd);
        CWnd* wnd = found == m_objects.end() ? nullptr : found->second;
        ::ReleaseSRWLockShared(&m_lock);
        return wnd;
    }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
    std::unordered_map<HWND, CWnd*> m_objects;
};

// Never destroyed: a window object that outlives main still unbinds itself.
WindowObjects& Objects()
{
    static WindowObjects* const objects = new WindowObjects;
    return *objects;
}

}  // namespace

CWinApp::CWinApp()
{
    g_pApp = this;
}

CWinApp::~CWinApp()
{
    // A later application object may have taken the place; then it stays registered.
    if (g_pApp == this)
        g_pApp = nullptr;
}

CWinApp* AfxGetApp()
{
    return g_pApp;
}

HINSTANCE AfxGetInstanceHandle()
{
    // Before AfxWinMain has stored the instance, the handle of the executable's own module serves.
    return g_pApp && g_pApp->m_hInstance ? g_pApp->m_hInstance : ::GetModuleHandleW(nullptr);
}

// Drops the first word or quoted name and one blank after it: a.exe followed by two blanks and -x
// leaves " -x". A quote that is never closed runs to the end and leaves an empty string.
std::wstring StripProgramName(const wchar_t* commandLine)
{
    if (!commandLine)
        return std::wstring();
    const wchar_t* p = commandLine;
    while (*p == L' ' || *p == L'\t')
        ++p;
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"')
            ++p;
        if (*p == L'"')
            ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t')
            ++p;
    }
    // Only the separator goes: what follows it is the argument text as given.
    if (*p == L' ' || *p == L'\t')
        ++p;
    return std::wstring(p);
}

int CWinApp::Run()
{
    // The run of a program that ended inside InitInstance (ExitInstance already ran).
    if (!m_pMainWnd)
        return m_exitCode;
    MSG msg;
    for (;;) {
        // Idle work goes on while the queue is empty and OnIdle asks for more, with a rising
        // count. PM_NOREMOVE leaves the message for GetMessageW below.
        for (LONG count = 0; !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && OnIdle(count); ++count) {
        }
        // Both 0, for WM_QUIT, and -1, for an error, end the loop.
        if (::GetMessageW(&msg, nullptr, 0, 0) <= 0)
            break;
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    return ExitInstance();
}

BOOL CWinApp::PreTranslateMessage(MSG* msg)
{
    // From the target window up through its parents, as far as the main window.
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        // Windows without an object are passed over and the climb goes on. For a popup GetParent
        // gives the owner, so its messages can reach the owner's object too. A message without a
        // window is not offered to anyone.
        if (CWnd* wnd = CWnd::FromHandle(hwnd)) {
            if (wnd->PreTranslateMessage(msg))
                return TRUE;
        }
        if (m_pMainWnd && hwnd == m_pMainWnd->m_hWnd)
            break;
    }
    return FALSE;
}

int AfxWinMain(HINSTANCE instance, int cmdShow)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    app->m_hInstance = instance;
    app->m_nCmdShow = cmdShow;
    app->m_cmdLine = StripProgramName(::GetCommandLineW());
    // Run is not entered after a refusal, so ExitInstance is called here, once the main window is
    // gone.
    if (!app->InitInstance()) {
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}

CWnd::~CWnd()
{
    if (m_hWnd) {
        // The object goes first: the window must not call into freed memory.
        Objects().Unbind(m_hWnd);
        // With the former procedure back, the messages of the destruction no longer reach this
        // object. A window of our own class keeps StaticWindowProc, which finds no entry and uses
        // the default handling. PostNcDestroy therefore does not run from here, and a frame is not
        // deleted twice.
        if (m_superProc)
            ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_superProc));
        ::DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
    }
}

CWnd* CWnd::FromHandle(HWND hwnd)
{
    return hwnd ? Objects().Find(hwnd) : nullptr;
}

BOOL CWnd::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                    const RECT& rect, HWND parent, HMENU menuOrId, HBRUSH background, UINT classStyle,
                    HICON icon)
{
    HINSTANCE instance = AfxGetInstanceHandle();
    WNDCLASSEXW existing{sizeof(existing)};
    // The class is registered on first use only. For a name already registered, the background,
    // class style and icon arguments have no effect.
    if (!::GetClassInfoExW(instance, className, &existing)) {
        WNDCLASSEXW wc{sizeof(wc)};
        wc.style = classStyle;
        wc.lpfnWndProc = &CWnd::StaticWindowProc;
        wc.hInstance = instance;
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = background;
        wc.hIcon = icon;
        wc.lpszClassName = className;
        if (!::RegisterClassExW(&wc))
            return FALSE;
    }

    CREATESTRUCTW cs{};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = title;
    cs.style = style;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.hwndParent = parent;
    cs.hMenu = menuOrId;
    cs.hInstance = instance;
    // The last chance to change the creation data; a refusal ends here with no window made.
    if (!PreCreateWindow(cs))
        return FALSE;

    // The last argument brings this object to WM_NCCREATE, where StaticWindowProc binds it. m_hWnd
    // is therefore set before this call returns, and already in OnCreate.
    HWND hwnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx,
                                  cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, this);
    return hwnd != nullptr;
}

void CWnd::Attach(HWND hwnd)
{
    m_hWnd = hwnd;
    // Bound before the procedure is swapped, so that the first message through StaticWindowProc
    // finds its object. The swap returns the earlier procedure, which Default calls from then on.
    Objects().Bind(hwnd, this);
    m_superProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::StaticWindowProc)));
}

LRESULT CALLBACK CWnd::StaticWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd = FromHandle(hwnd);
    // Messages that arrive before WM_NCCREATE have no object yet and get the default handling.
    // After binding, WM_NCCREATE itself goes on to WindowProc as well.
    if (!wnd && msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
        wnd = static_cast<CWnd*>(cs->lpCreateParams);
        if (wnd) {
            wnd->m_hWnd = hwnd;
            Objects().Bind(hwnd, wnd);
        }
    }
    if (!wnd)
        return ::DefWindowProcW(hwnd, msg, wParam, lParam);

    if (msg == WM_NCDESTROY) {
        // The window's last message. Default must run first, while m_hWnd and m_superProc are
        // still set; after that the binding is undone.
        LRESULT result = wnd->Default(msg, wParam, lParam);
        Objects().Unbind(hwnd);
        if (wnd->m_superProc)
            ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(wnd->m_superProc));
        wnd->m_hWnd = nullptr;
        wnd->m_superProc = nullptr;
        CWinApp* app = AfxGetApp();
        // Clearing the pointer keeps the application from using a dead window; the quit message
        // makes GetMessageW return 0 in Run.
        if (app && app->m_pMainWnd == wnd) {
            app->m_pMainWnd = nullptr;
            ::PostQuitMessage(0);
        }
        // Has to be the last use of wnd, since PostNcDestroy may delete the object, as CFrameWnd's
        // does. The result was saved for that reason.
        wnd->PostNcDestroy();
        return result;
    }
    return wnd->WindowProc(msg, wParam, lParam);
}

LRESULT CWnd::Default(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Set only for attached windows, whose former procedure remains their default.
    if (m_superProc)
        return ::CallWindowProcW(m_superProc, m_hWnd, msg, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, msg, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DispatchMessageToHandlers(msg, wParam, lParam);
}

// Maps messages to handlers. Cases that return 0 replace the system's handling; those that end in
// Default only inform the handler and let the system, or the subclassed procedure, act as well.
LRESULT CWnd::DispatchMessageToHandlers(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        // -1 makes CreateWindowExW fail, and with it CreateEx; other results count as success.
        return OnCreate(reinterpret_cast<CREATESTRUCTW*>(lParam)) == -1 ? -1 : 0;
    case WM_DESTROY:
        OnDestroy();
        return Default(msg, wParam, lParam);
    case WM_CLOSE:
        OnClose();
        return 0;
    case WM_PAINT:
        // The default handling is skipped, so OnPaint has to validate the update region itself, or
        // WM_PAINT keeps coming.
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return OnEraseBkgnd(reinterpret_cast<HDC>(wParam));
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(static_cast<UINT>(wParam), PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(static_cast<UINT>(wParam), PointFromLParam(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<UINT>(wParam), PointFromLParam(lParam));
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_ACTIVATE:
        OnActivate(LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam));
        return Default(msg, wParam, lParam);
    case WM_SIZE:
        OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        return Default(msg, wParam, lParam);
    case WM_SETTINGCHANGE:
        OnSettingChange(static_cast<UINT>(wParam), reinterpret_cast<const wchar_t*>(lParam));
        return Default(msg, wParam, lParam);
    case WM_DISPLAYCHANGE:
        OnDisplayChange(static_cast<int>(wParam), LOWORD(lParam), HIWORD(lParam));
        return Default(msg, wParam, lParam);
    case WM_COMMAND:
        // A nonzero result means handled; other commands go on to the default.
        if (OnCommand(wParam, lParam))
            return 0;
        return Default(msg, wParam, lParam);
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(reinterpret_cast<HMENU>(wParam), LOWORD(lParam), HIWORD(lParam));
        return Default(msg, wParam, lParam);
    default:
        return Default(msg, wParam, lParam);
    }
}

BOOL CWnd::DestroyWindow()
{
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

RECT CWnd::GetClientRect() const
{
    // Zeroed first, so a failed call yields an empty rectangle.
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    return rc;
}

RECT CWnd::GetWindowRect() const
{
    RECT rc{};
    ::GetWindowRect(m_hWnd, &rc);
    return rc;
}

BOOL CWnd::MoveWindow(const RECT& rc, BOOL repaint)
{
    // The system wants width and height, not the far corner: {10, 20, 110, 70} becomes 100 by 50.
    return ::MoveWindow(m_hWnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, repaint);
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent)
{
    HINSTANCE instance = AfxGetInstanceHandle();
    // The title stays empty when no string has this id. The same id names the icon.
    wchar_t title[256] = L"";
    ::LoadStringW(instance, resourceId, title, 256);
    HICON icon = ::LoadIconW(instance, MAKEINTRESOURCEW(resourceId));
    RECT rc{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    // FWS_ADDTOTITLE is a flag of the framework, not a window style, and is removed before
    // creation.
    return CreateEx(0, FrameClassName(), title, style & ~FWS_ADDTOTITLE, rc, parent ? parent->m_hWnd : nullptr,
                    nullptr, nullptr, 0, icon);
}

void CFrameWnd::PostNcDestroy()
{
    // A frame must therefore be created with new. m_hWnd is already null here, so the CWnd
    // destructor leaves the window alone.
    delete this;
}

void CFrameWnd::OnClose()
{
    // Closing now could delete the frame beneath the code that runs the nested loop, so the
    // request is only noted; the last NestedLoop to end repeats it.
    if (m_nestedLoops > 0) {
        m_closePending = true;
        return;
    }
    CWnd::OnClose();
}

CFrameWnd::NestedLoop::NestedLoop(CFrameWnd& frame) : m_frame(frame)
{
    ++m_frame.m_nestedLoops;
}

CFrameWnd::NestedLoop::~NestedLoop()
{
    // Only the outermost guard acts: from 2 to 1 nothing happens, from 1 to 0 a pending close is
    // sent, once however often it was asked for.
    if (--m_frame.m_nestedLoops == 0 && m_frame.m_closePending) {
        m_frame.m_closePending = false;
        // Posted: the handler that opened the loop still runs on this frame.
        m_frame.PostMessage(WM_CLOSE);
    }
}

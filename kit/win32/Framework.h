#pragma once
// The small window framework the programs derive from: an application object
// with InitInstance/ExitInstance and a message loop, a window wrapper whose
// messages arrive at virtual handlers, and a frame window. Only what the
// programs use.
#include <windows.h>

#include <string>

class CWnd;

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return TRUE; }
    // Its result is the program's exit code.
    virtual int ExitInstance() { return m_exitCode; }
    // The message loop; ends with ExitInstance. Without a main window it ends at once.
    virtual int Run();
    // Called for every queued message before it is dispatched; TRUE when handled.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Called by Run when the queue has run empty, again while it returns TRUE and
    // the queue stays empty, and again after the next message. What the windows
    // painted is on the screen by then (Wine hands a thread's painted pixels to
    // the display when its queue runs empty).
    virtual BOOL OnIdle(LONG /*count*/) { return FALSE; }

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    // The command line without the program name.
    std::wstring m_cmdLine;
    int m_exitCode = 0;
};

CWinApp* AfxGetApp();
HINSTANCE AfxGetInstanceHandle();

// GetCommandLineW without the program name (quoted or not) and the blanks after it.
std::wstring StripProgramName(const wchar_t* commandLine);

// Runs the application object: InitInstance, then Run, as the program's entry.
int AfxWinMain(HINSTANCE instance, int cmdShow);

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // Registers the class (once per name) with this framework's procedure and creates
    // the window; the object receives every message from WM_NCCREATE on.
    // PreCreateWindow may change the style, position and size before creation.
    BOOL CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                  const RECT& rect, HWND parent, HMENU menuOrId, HBRUSH background = nullptr,
                  UINT classStyle = 0, HICON icon = nullptr);
    // Takes over an existing window's procedure (used for dialogs made by the system).
    void Attach(HWND hwnd);
    static CWnd* FromHandle(HWND hwnd);

    // Dispatches to the handlers below; anything unhandled goes to Default.
    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual BOOL PreTranslateMessage(MSG* msg) { return FALSE; }
    virtual BOOL PreCreateWindow(CREATESTRUCTW& cs) { return TRUE; }
    // After WM_NCDESTROY, when m_hWnd is already cleared.
    virtual void PostNcDestroy() {}

    LRESULT Default(UINT msg, WPARAM wParam, LPARAM lParam);

    // Handlers: return values follow the messages (OnCreate -1 fails creation).
    virtual int OnCreate(CREATESTRUCTW* cs) { return 0; }
    virtual void OnDestroy() {}
    virtual void OnClose() { Default(WM_CLOSE, 0, 0); }
    virtual void OnPaint() { Default(WM_PAINT, 0, 0); }
    virtual BOOL OnEraseBkgnd(HDC dc) { return static_cast<BOOL>(Default(WM_ERASEBKGND, (WPARAM)dc, 0)); }
    virtual void OnTimer(UINT_PTR id) {}
    virtual void OnLButtonDown(UINT flags, POINT pt) {}
    virtual void OnLButtonUp(UINT flags, POINT pt) {}
    virtual void OnMouseMove(UINT flags, POINT pt) {}
    virtual void OnKeyDown(UINT vk, UINT repeat, UINT flags) {}
    virtual void OnActivate(UINT state, HWND other, BOOL minimized) {}
    virtual void OnSize(UINT type, int cx, int cy) {}
    // WM_SETTINGCHANGE; the shell sends 0x3002 when the screen turns.
    virtual void OnSettingChange(UINT flag, const wchar_t* section) {}
    virtual void OnDisplayChange(int bitsPerPixel, int width, int height) {}
    // TRUE when handled.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam) { return FALSE; }
    virtual void OnInitMenuPopup(HMENU menu, UINT index, BOOL sysMenu) {}

    BOOL DestroyWindow();
    BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
    BOOL UpdateWindow() { return ::UpdateWindow(m_hWnd); }
    void Invalidate(BOOL erase = FALSE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    BOOL PostMessage(UINT msg, WPARAM w = 0, LPARAM l = 0) { return ::PostMessageW(m_hWnd, msg, w, l); }
    LRESULT SendMessage(UINT msg, WPARAM w = 0, LPARAM l = 0) { return ::SendMessageW(m_hWnd, msg, w, l); }
    UINT_PTR SetTimer(UINT_PTR id, UINT ms) { return ::SetTimer(m_hWnd, id, ms, nullptr); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    RECT GetClientRect() const;
    RECT GetWindowRect() const;
    BOOL MoveWindow(const RECT& rc, BOOL repaint = TRUE);
    BOOL SetWindowText(const wchar_t* text) { return ::SetWindowTextW(m_hWnd, text); }

protected:
    static LRESULT CALLBACK StaticWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT DispatchMessageToHandlers(UINT msg, WPARAM wParam, LPARAM lParam);

    // The procedure to pass unhandled messages to; DefWindowProcW unless subclassed.
    WNDPROC m_superProc = nullptr;
};

// Frame style bit asking for the document title in the caption. Frames have no
// document here: accepted and ignored.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

// A top-level frame window. It deletes itself after its window is destroyed, and
// ends the message loop when it was the application's main window.
class CFrameWnd : public CWnd {
public:
    // Creates the frame over the whole screen (PreCreateWindow may change that); the
    // resource id names the window's icon and title string, when present.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_POPUP | FWS_ADDTOTITLE, CWnd* parent = nullptr);
    virtual const wchar_t* FrameClassName() const { return L"SuiteFrame"; }
    void PostNcDestroy() override;
    // While a nested loop runs, a request to close is only noted.
    void OnClose() override;

    // Menus and questions run message loops of their own inside a handler of the
    // frame or of a window in it. Held for such a loop, this keeps the frame alive
    // until the loop and its handler have returned; a close asked for meanwhile
    // follows then.
    class NestedLoop {
    public:
        explicit NestedLoop(CFrameWnd& frame);
        ~NestedLoop();
        NestedLoop(const NestedLoop&) = delete;
        NestedLoop& operator=(const NestedLoop&) = delete;

    private:
        CFrameWnd& m_frame;
    };

private:
    int m_nestedLoops = 0;
    bool m_closePending = false;
};

// Point helpers for mouse messages.
inline POINT PointFromLParam(LPARAM l)
{
    return POINT{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
}

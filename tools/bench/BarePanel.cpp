// The benchmark's yardstick: a bare Win32 program that creates one popup window of
// the panel's size at the right edge and paints it (white, framed in black).
//   BarePanel.exe WIDTH HEIGHT
#include <windows.h>

#include <cwchar>
#include <cstdlib>

namespace {

LRESULT CALLBACK BareProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hwnd, &ps);
        RECT rc;
        ::GetClientRect(hwnd, &rc);
        ::FillRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::FrameRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int show)
{
    wchar_t* end = nullptr;
    const int width = static_cast<int>(std::wcstol(commandLine, &end, 10));
    const int height = static_cast<int>(std::wcstol(end, nullptr, 10));
    WNDCLASSEXW wc{sizeof(wc)};
    wc.lpfnWndProc = BareProc;
    wc.hInstance = instance;
    wc.lpszClassName = L"BarePanel";
    ::RegisterClassExW(&wc);
    const int screen = ::GetSystemMetrics(SM_CXSCREEN);
    HWND hwnd = ::CreateWindowExW(0, L"BarePanel", L"", WS_POPUP, screen - width, 0, width, height, nullptr, nullptr,
                                  instance, nullptr);
    if (!hwnd)
        return 1;
    ::ShowWindow(hwnd, show);
    ::UpdateWindow(hwnd);
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}

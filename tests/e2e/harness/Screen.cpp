#include "Screen.h"

#include <cwchar>

#include "base/ScreenScale.h"
#include "base/win32/Handles.h"

namespace e2e {

namespace {

SIZE g_desktopSize{};

bool ChangeScreenSize(int width, int height)
{
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    mode.dmPelsWidth = width;
    mode.dmPelsHeight = height;
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    return ::ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr) == DISP_CHANGE_SUCCESSFUL;
}

// A driver that turned the screen leaves the shared virtual desktop turned for
// a moment after it ends (Wine puts the mode back as it goes); every driver
// starts on the size it was registered with, held steady for 300 ms.
struct ScreenAtRegisteredSize {
    ScreenAtRegisteredSize()
    {
        wchar_t text[32];
        DWORD n = ::GetEnvironmentVariableW(L"SUITE_SCREEN", text, 32);
        int width = 0, height = 0;
        if (n == 0 || n >= 32 || std::swscanf(text, L"%dx%d", &width, &height) != 2 || width <= 0 || height <= 0)
            return;
        DWORD start = ::GetTickCount(), steadySince = start, lastAsked = 0;
        while (::GetTickCount() - start < 5000) {
            bool right = ::GetSystemMetrics(SM_CXSCREEN) == width && ::GetSystemMetrics(SM_CYSCREEN) == height;
            if (!right) {
                steadySince = ::GetTickCount();
                if (lastAsked == 0 || ::GetTickCount() - lastAsked > 500) {
                    ChangeScreenSize(width, height);
                    lastAsked = ::GetTickCount();
                }
            } else if (::GetTickCount() - steadySince >= 300) {
                return;
            }
            ::Sleep(20);
        }
    }
} g_screenAtRegisteredSize;

}  // namespace

bool SetScreenSize(int width, int height)
{
    if (g_desktopSize.cx == 0)
        g_desktopSize = ScreenSize();
    return ChangeScreenSize(width, height);
}

void RestoreScreenSize()
{
    // Going back to the registry's mode does not restore a virtual desktop's own
    // size under Wine, so the size the desktop had is asked for by name.
    if (g_desktopSize.cx != 0 && !ChangeScreenSize(g_desktopSize.cx, g_desktopSize.cy))
        ::ChangeDisplaySettingsExW(nullptr, nullptr, nullptr, 0, nullptr);
}

COLORREF ScreenPixel(int x, int y)
{
    const WindowDc screen(nullptr);
    return ::GetPixel(screen, x, y);
}

SIZE ScreenSize()
{
    return SIZE{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

int ScreenScale()
{
    return ScaleForScreenHeight(::GetSystemMetrics(SM_CYSCREEN));
}

bool SaveScreenBmp(const std::wstring& path)
{
    SIZE size = ScreenSize();
    const WindowDc screen(nullptr);
    const MemoryDc dc(::CreateCompatibleDC(screen));
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = size.cx;
    bi.bmiHeader.biHeight = size.cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    const GdiBitmap bitmap(::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits)
        return false;
    {
        const ScopedSelect select(dc, bitmap);
        ::BitBlt(dc, 0, 0, size.cx, size.cy, screen, 0, 0, SRCCOPY);
    }
    DWORD stride = ((size.cx * 3) + 3) & ~3u;
    DWORD imageSize = stride * size.cy;
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof(fh) + sizeof(bi.bmiHeader);
    fh.bfSize = fh.bfOffBits + imageSize;
    const KernelHandle file(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file && ::WriteFile(file, &fh, sizeof(fh), &written, nullptr) &&
           ::WriteFile(file, &bi.bmiHeader, sizeof(bi.bmiHeader), &written, nullptr) &&
           ::WriteFile(file, bits, imageSize, &written, nullptr);
}

}  // namespace e2e

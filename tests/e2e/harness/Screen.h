#pragma once
// The virtual Pocket PC screen: its size and scale, a turn of it, its pixels.
#include <windows.h>

#include <string>

namespace e2e {

SIZE ScreenSize();
// 2 exactly when the screen height is 480 or 640.
int ScreenScale();
COLORREF ScreenPixel(int x, int y);
// Writes a BMP of the screen, for looking at a failure.
bool SaveScreenBmp(const std::wstring& path);

// Switches the virtual screen's size, as a rotation does (the stand-in shell then
// tells every window); RestoreScreenSize goes back to the desktop's own size.
bool SetScreenSize(int width, int height);
void RestoreScreenSize();

// Switches the screen's size for the lifetime of the object, and back at its end.
class ScreenSizeChange {
public:
    ScreenSizeChange() = default;
    ~ScreenSizeChange()
    {
        if (m_switched)
            RestoreScreenSize();
    }
    ScreenSizeChange(const ScreenSizeChange&) = delete;
    ScreenSizeChange& operator=(const ScreenSizeChange&) = delete;
    bool Switch(int width, int height) { return m_switched = SetScreenSize(width, height); }

private:
    bool m_switched = false;
};

}  // namespace e2e

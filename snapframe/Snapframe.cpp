// "Snapframe.exe": saves the whole screen as a PNG in the user's documents and
// beeps when done. The task switcher starts it from its panel and closes the
// panel at once; the capture waits briefly for the panel to leave the screen.
#include <windows.h>

#include <shlobj.h>

#include <string>

#include "snapframe/PngFile.h"
#include "snapframe/ScreenCapture.h"

namespace {

constexpr wchar_t PANEL_CLASS[] = L"FlipdeckPanel";
constexpr wchar_t FILE_PREFIX[] = L"Snapframe";
constexpr DWORD PANEL_WAIT_MS = 1000;
constexpr DWORD PANEL_POLL_MS = 20;

void WaitForPanelToClose()
{
    const DWORD start = GetTickCount();
    for (;;) {
        HWND panel = FindWindowW(PANEL_CLASS, nullptr);
        if (!panel || !IsWindowVisible(panel) || GetTickCount() - start >= PANEL_WAIT_MS)
            return;
        Sleep(PANEL_POLL_MS);
    }
}

bool DocumentsFolder(std::wstring& folder)
{
    PWSTR path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_CREATE, nullptr, &path);
    if (SUCCEEDED(result) && path)
        folder = path;
    CoTaskMemFree(path);
    return SUCCEEDED(result) && !folder.empty();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    WaitForPanelToClose();
    RgbImage image;
    std::wstring folder;
    std::wstring path;
    if (!CaptureScreen(image) || !DocumentsFolder(folder) || !SaveNumberedPng(folder, FILE_PREFIX, image, &path)) {
        MessageBeep(MB_ICONHAND);
        return 1;
    }
    MessageBeep(MB_OK);
    return 0;
}

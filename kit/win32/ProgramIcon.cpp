#include "kit/win32/ProgramIcon.h"

namespace {

// A copy at the wanted size that the caller may destroy (class and shared icons
// belong to someone else).
IconHandle OwnedCopy(HICON icon, int size)
{
    if (!icon)
        return IconHandle();
    return IconHandle(static_cast<HICON>(::CopyImage(icon, IMAGE_ICON, size, size, 0)));
}

// The icon of the window's class, borrowed: the class owns it.
HICON WindowClassIcon(HWND window, int size)
{
    if (!window || !::IsWindow(window))
        return nullptr;
    HICON icon = reinterpret_cast<HICON>(::GetClassLongPtrW(window, size <= 16 ? GCLP_HICONSM : GCLP_HICON));
    if (!icon)
        icon = reinterpret_cast<HICON>(::GetClassLongPtrW(window, GCLP_HICON));
    return icon;
}

}  // namespace

IconHandle CopyWindowClassIcon(HWND window, int size)
{
    return OwnedCopy(WindowClassIcon(window, size), size);
}

HICON SharedGenericIcon(int size)
{
    return static_cast<HICON>(::LoadImageW(nullptr, IDI_APPLICATION, IMAGE_ICON, size, size, LR_SHARED));
}

IconHandle LoadExecutableIcon(const std::wstring& exePath, int size)
{
    if (exePath.empty())
        return IconHandle();
    HICON icon = nullptr;
    UINT id = 0;
    // The first icon group of the file, drawn at the requested size.
    UINT n = ::PrivateExtractIconsW(exePath.c_str(), 0, size, size, &icon, &id, 1, LR_DEFAULTCOLOR);
    if (n == 0 || n == 0xFFFFFFFF || !icon)
        return IconHandle();
    return IconHandle(icon);
}

std::wstring ProcessImagePath(DWORD processId)
{
    if (processId == 0)
        return std::wstring();
    KernelHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    return ProcessImagePath(process.Get());
}

std::wstring ProcessImagePath(HANDLE process)
{
    if (!process)
        return std::wstring();
    wchar_t path[MAX_PATH] = L"";
    DWORD length = MAX_PATH;
    if (!::QueryFullProcessImageNameW(process, 0, path, &length))
        return std::wstring();
    return std::wstring(path, length);
}

IconHandle LoadProgramIcon(const std::wstring& exePath, HWND window, int size)
{
    if (IconHandle own = LoadExecutableIcon(exePath, size))
        return own;
    if (IconHandle cls = CopyWindowClassIcon(window, size))
        return cls;
    return OwnedCopy(::LoadIconW(nullptr, IDI_APPLICATION), size);
}

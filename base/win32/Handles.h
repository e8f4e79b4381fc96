/*
 * Ties the release of Win32 resources to C++ scope. UniqueHandle stores one handle and asks its
 * Traits type which value means empty, which values are valid and how to close one; the aliases
 * pair each handle type with its traits. ScopedSelect, WindowDc and PaintDc instead pair an
 * acquiring call in the constructor with its releasing call in the destructor. BackBuffer is built
 * from these owners and depends on the order in which its members are destroyed.
 */
#pragma once
// Owners for GDI objects, device contexts and kernel handles: one owner per
// handle, non-copyable, movable. A scoped SelectObject puts the old object back.
#include <windows.h>

#include <utility>

template <typename Handle, typename Traits>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle h) : m_h(h) {}
    ~UniqueHandle() { Reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : m_h(other.Release()) {}
    // Release empties other before Reset closes the handle held here, so two owners never hold the
    // same handle.
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }

    Handle Get() const { return m_h; }
    // Lends the handle to a Win32 call without giving up ownership: this object still closes it.
    operator Handle() const { return m_h; }
    // Validity is the traits' decision, not a null test: a KernelHandle holding
    // INVALID_HANDLE_VALUE converts to false.
    explicit operator bool() const { return Traits::IsValid(m_h); }
    Handle Release() { return std::exchange(m_h, Traits::Invalid()); }
    // The held handle is closed before h is stored, so h must be a different handle from the one
    // already owned.
    void Reset(Handle h = Traits::Invalid())
    {
        if (Traits::IsValid(m_h))
            Traits::Close(m_h);
        m_h = h;
    }

private:
    Handle m_h = Traits::Invalid();
};

// DeleteObject fails on a pen, brush, font or bitmap still selected into a DC, so the selection
// has to end before the owner does.
template <typename H>
struct GdiObjectTraits {
    static H Invalid() { return nullptr; }
    static bool IsValid(H h) { return h != nullptr; }
    static void Close(H h) { ::DeleteObject(h); }
};
// For DCs made by CreateCompatibleDC. One obtained from GetDC goes back through ReleaseDC, which
// is why WindowDc is a separate class.
struct MemoryDcTraits {
    static HDC Invalid() { return nullptr; }
    static bool IsValid(HDC h) { return h != nullptr; }
    static void Close(HDC h) { ::DeleteDC(h); }
};
struct IconTraits {
    static HICON Invalid() { return nullptr; }
    static bool IsValid(HICON h) { return h != nullptr; }
    static void Close(HICON h) { ::DestroyIcon(h); }
};
struct MenuTraits {
    static HMENU Invalid() { return nullptr; }
    static bool IsValid(HMENU h) { return h != nullptr; }
    static void Close(HMENU h) { ::DestroyMenu(h); }
};
struct KernelHandleTraits {
    static HANDLE Invalid() { return nullptr; }
    // Win32 has two failure values: CreateFile returns INVALID_HANDLE_VALUE, CreateEvent returns
    // null. Neither may reach CloseHandle.
    static bool IsValid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { ::CloseHandle(h); }
};
struct RegKeyTraits {
    static HKEY Invalid() { return nullptr; }
    static bool IsValid(HKEY h) { return h != nullptr; }
    static void Close(HKEY h) { ::RegCloseKey(h); }
};

using GdiBitmap = UniqueHandle<HBITMAP, GdiObjectTraits<HBITMAP>>;
using GdiFont = UniqueHandle<HFONT, GdiObjectTraits<HFONT>>;
using GdiPen = UniqueHandle<HPEN, GdiObjectTraits<HPEN>>;
using GdiBrush = UniqueHandle<HBRUSH, GdiObjectTraits<HBRUSH>>;
using GdiRegion = UniqueHandle<HRGN, GdiObjectTraits<HRGN>>;
using MemoryDc = UniqueHandle<HDC, MemoryDcTraits>;
using IconHandle = UniqueHandle<HICON, IconTraits>;
using MenuHandle = UniqueHandle<HMENU, MenuTraits>;
using KernelHandle = UniqueHandle<HANDLE, KernelHandleTraits>;
using RegKey = UniqueHandle<HKEY, RegKeyTraits>;

// SelectObject for the lifetime of the scope.
class ScopedSelect {
public:
    // A null object leaves the DC untouched, and m_old stays null so the destructor does nothing.
    // The DC must outlive this object.
    ScopedSelect(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(object ? ::SelectObject(dc, object) : nullptr) {}
    ~ScopedSelect()
    {
        if (m_old)
            ::SelectObject(m_dc, m_old);
    }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// GetDC / ReleaseDC.
class WindowDc {
public:
    // A null hwnd gives the DC of the whole screen, and the destructor hands the same null back to
    // ReleaseDC.
    explicit WindowDc(HWND hwnd) : m_hwnd(hwnd), m_dc(::GetDC(hwnd)) {}
    ~WindowDc()
    {
        if (m_dc)
            ::ReleaseDC(m_hwnd, m_dc);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    operator HDC() const { return m_dc; }

private:
    HWND m_hwnd;
    HDC m_dc;
};

// BeginPaint / EndPaint.
class PaintDc {
public:
    // Belongs in a WM_PAINT handler: BeginPaint validates the update region, and EndPaint must
    // follow with the same PAINTSTRUCT, hence m_ps is kept as a member.
    explicit PaintDc(HWND hwnd) : m_hwnd(hwnd) { m_dc = ::BeginPaint(hwnd, &m_ps); }
    ~PaintDc() { ::EndPaint(m_hwnd, &m_ps); }
    PaintDc(const PaintDc&) = delete;
    PaintDc& operator=(const PaintDc&) = delete;
    operator HDC() const { return m_dc; }
    const PAINTSTRUCT& Info() const { return m_ps; }

private:
    HWND m_hwnd;
    HDC m_dc = nullptr;
    PAINTSTRUCT m_ps{};
};

// An off-screen bitmap compatible with a device context, selected into its own
// memory DC: draw into Dc(), then BitBlt it out in one call.
class BackBuffer {
public:
    // The bitmap is made from reference, not from m_dc: a new memory DC holds a monochrome bitmap,
    // and one compatible with it would be monochrome too. Sizes below 1 are raised to 1 for the
    // bitmap only, so a 0 by 20 buffer owns a 1 by 20 bitmap while CopyTo still copies a width of
    // 0.
    BackBuffer(HDC reference, int width, int height)
        : m_dc(::CreateCompatibleDC(reference)),
          m_bitmap(::CreateCompatibleBitmap(reference, width > 0 ? width : 1, height > 0 ? height : 1)),
          m_select(m_dc, m_bitmap), m_width(width), m_height(height)
    {
    }
    HDC Dc() const { return m_dc; }
    bool IsValid() const { return m_dc && m_bitmap; }
    void CopyTo(HDC target, int x = 0, int y = 0) const
    {
        ::BitBlt(target, x, y, m_width, m_height, m_dc, 0, 0, SRCCOPY);
    }

private:
    // The order of these three matters. Destruction runs backwards: m_select puts the old bitmap
    // back, then m_bitmap can be deleted, then the DC goes.
    MemoryDc m_dc;
    GdiBitmap m_bitmap;
    ScopedSelect m_select;
    int m_width;
    int m_height;
};

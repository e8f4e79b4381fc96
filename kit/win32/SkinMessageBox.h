#pragma once
// The skinned message box both programs use for their confirmations: a
// borderless box with a skinned title bar, an icon drawn through its alpha
// mask, the text, the style's buttons and an optional "don't show again" tick
// box. It opens from and closes to its centre, can be dragged by its title
// bar and returns the button's id with the tick box state.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "base/win32/Handles.h"
#include "kit/core/AlphaMask.h"
#include "kit/core/MessageBoxAnimation.h"
#include "kit/core/MessageBoxLayout.h"
#include "kit/win32/Dialog.h"

class CSkinImage;

class CSkinMessageBox : public CDialog {
public:
    // parent may be null. Looks the skin's six message box files up at once.
    explicit CSkinMessageBox(CWnd* parent = nullptr, UINT templateId = 0);
    ~CSkinMessageBox() override;

    // Runs the box modally: the pressed button's id, with 0x10 (ticked) or 0x20
    // (not ticked) when the tick box is shown; MSGBOX_RESULT_NO_SKIN when the skin
    // cannot be loaded.
    int Show(const std::wstring& text, const std::wstring& caption, UINT style, BOOL showTickBox, BOOL ticked);

protected:
    // A probe that derives from the box reads its layout and pictures as loaded,
    // and follows its dialog set-up and animation steps.
    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;
    const MessageBoxLayout& GetLayout() const { return m_layout; }
    int GetTitleHeight() const;
    int GetButtonHeight() const;
    // Both halves of the tick box picture; 0 x 0 when it is not loaded.
    SIZE GetTickBoxPictureSize() const;
    // The icon picture and the bytes of its mask as loaded; 0 when not loaded.
    SIZE GetIconPictureSize() const;
    int GetIconMaskSize() const { return m_iconMask.Size(); }

private:
    static constexpr UINT_PTR OPEN_TIMER_ID = 9999;
    static constexpr UINT_PTR CLOSE_TIMER_ID = 9998;
    static constexpr UINT ANIMATION_TIMER_MS = 1;

    BOOL LoadPictures();
    void InitFonts();
    void Layout();
    void Render();
    void DrawButton(int index, BOOL pressed);

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    // Erasing draws the box as well: a window shown or grown puts its empty,
    // black surface on the screen before the paint.
    BOOL OnEraseBkgnd(HDC dc) override;
    void DrawBackBuffer(HDC dc);
    void OnLButtonDown(UINT flags, POINT pt) override;
    void OnLButtonUp(UINT flags, POINT pt) override;
    void OnMouseMove(UINT flags, POINT pt) override;

    void FreePictures();
    void Recentre();
    void ApplyFrame(BOOL repaint);

    BOOL m_ticked = FALSE;
    BOOL m_dragging = FALSE;
    POINT m_dragStart{};
    BOOL m_showTickBox = FALSE;
    GdiFont m_textFont;
    GdiFont m_buttonFont;
    GdiFont m_captionFont;
    int m_pressedButton = -1;
    GdiBitmap m_backBuffer;
    std::wstring m_text;
    std::wstring m_caption;
    UINT m_style = MB_STYLE_ICONINFORMATION;
    MessageBoxLayout m_layout;
    MessageBoxAnimation m_animation;
    std::vector<std::wstring> m_skinFilePaths;
    std::unique_ptr<CSkinImage> m_icon;
    std::unique_ptr<CSkinImage> m_title;
    std::unique_ptr<CSkinImage> m_button;
    std::unique_ptr<CSkinImage> m_pressedButtonImage;
    std::unique_ptr<CSkinImage> m_tickBox;
    CAlphaMask m_iconMask;
};

#pragma once
// Geometry, buttons, hit testing and result codes of the skinned message box.
// Pure arithmetic: the window layer measures text through ITextMeasurer and
// turns the results into window calls.
#include <string>
#include <vector>

#include "base/Geometry.h"

// Message box style bits and result codes, with the system's values.
constexpr unsigned MSGBOX_TYPE_MASK = 0x0F;
constexpr unsigned MSGBOX_ICON_MASK = 0xF0;
constexpr unsigned MB_STYLE_OK = 0x00;
constexpr unsigned MB_STYLE_OKCANCEL = 0x01;
constexpr unsigned MB_STYLE_ABORTRETRYIGNORE = 0x02;
constexpr unsigned MB_STYLE_YESNOCANCEL = 0x03;
constexpr unsigned MB_STYLE_YESNO = 0x04;
constexpr unsigned MB_STYLE_RETRYCANCEL = 0x05;
constexpr unsigned MB_STYLE_ICONERROR = 0x10;
constexpr unsigned MB_STYLE_ICONWARNING = 0x30;
constexpr unsigned MB_STYLE_ICONINFORMATION = 0x40;

constexpr int MSGBOX_RESULT_OK = 1;
constexpr int MSGBOX_RESULT_CANCEL = 2;
constexpr int MSGBOX_RESULT_ABORT = 3;
constexpr int MSGBOX_RESULT_RETRY = 4;
constexpr int MSGBOX_RESULT_IGNORE = 5;
constexpr int MSGBOX_RESULT_YES = 6;
constexpr int MSGBOX_RESULT_NO = 7;
constexpr int MSGBOX_RESULT_TICKED = 0x10;
constexpr int MSGBOX_RESULT_NOT_TICKED = 0x20;
// Returned when the box's pictures could not be loaded.
constexpr int MSGBOX_RESULT_NO_SKIN = 48;

constexpr int MSGBOX_BASE_WIDTH = 236;
// The tick box's label, drawn in the text font MSGBOX_TICK_LABEL_INDENT·s right of
// the tick box row's left edge.
constexpr wchar_t MSGBOX_TICK_LABEL[] = L"Don't show this message again.";
constexpr int MSGBOX_TICK_LABEL_INDENT = 20;

struct MessageBoxButton {
    Rect rect;
    int id = 0;
    std::wstring label;
};

// Text measurement on the box's text font.
class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    // As DrawText with DT_CALCRECT | DT_WORDBREAK: bounds with its right and
    // bottom moved to the wrapped text's extent.
    virtual Rect MeasureWrapped(const std::wstring& text, const Rect& bounds) = 0;
    // As GetTextExtentExPoint: the height of the text laid out on one line.
    virtual int MeasureLineHeight(const std::wstring& text) = 0;
};

struct MessageBoxLayoutInput {
    int scale = 1;
    int titleHeight = 0;   // height of the title bar picture
    int buttonHeight = 0;  // height of the normal button picture
    unsigned style = MB_STYLE_ICONINFORMATION;
    bool showTickBox = false;
    std::wstring text;
};

struct MessageBoxLayout {
    Rect textRect;
    bool singleLine = false;
    Rect tickBoxRect;
    std::vector<MessageBoxButton> buttons;
    int width = 0;
    int height = 0;
    int stepX = 0;
    int stepY = 0;
};

// Labels and ids of the style's buttons, left to right.
std::vector<MessageBoxButton> MessageBoxButtonsForStyle(unsigned style);

// Archive entry of the style's icon (the same id in the icon and alpha archives).
int MessageBoxIconId(unsigned style, bool highRes);

MessageBoxLayout ComputeMessageBoxLayout(const MessageBoxLayoutInput& input, ITextMeasurer& measurer);

struct AnimationSteps {
    int x = 0;
    int y = 0;
};
// Steps that bring both sides of the box to full size in about the same number of ticks.
AnimationSteps ComputeAnimationSteps(int width, int height, int scale);

enum class MessageBoxHitKind { None, TitleBar, TickBox, Button };
struct MessageBoxHit {
    MessageBoxHitKind kind = MessageBoxHitKind::None;
    int buttonIndex = -1;
};
MessageBoxHit HitTestMessageBox(const MessageBoxLayout& layout, int titleHeight, bool showTickBox, Point p);

// The dialog's end code: the pressed button's id (OK without one) and the tick bits.
int ComposeMessageBoxResult(const std::vector<MessageBoxButton>& buttons, int pressedIndex, bool showTickBox,
                            bool ticked);

// Where the tick box picture's half is taken from: the right half when ticked.
int TickBoxSourceX(int tickPictureWidth, bool ticked);

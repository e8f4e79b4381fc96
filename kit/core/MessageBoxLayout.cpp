/*
 * Turns a style, a scale and measured text into the rectangles, result codes and animation steps
 * of a message box. ComputeMessageBoxLayout works from top to bottom: a row coordinate starts
 * below the text, moves past the tick box row if there is one, then places the buttons, whose
 * bottom edge gives the box height. HitTestMessageBox reads those rectangles, and the button index
 * it returns is the one ComposeMessageBoxResult looks up.
 */
#include "kit/core/MessageBoxLayout.h"

namespace {

constexpr int TEXT_LEFT = 15;
constexpr int TEXT_RIGHT = 231;
constexpr int TEXT_GAP_BELOW_TITLE = 10;
constexpr int GAP_BELOW_TEXT = 5;
constexpr int TICK_ROW_HEIGHT = 25;
constexpr int BUTTON_WIDTH = 77;
constexpr int BUTTON_GAP = 6;
// Kept doubled so that the half pixel survives until after scaling: 236 - 77 = 159 puts the button
// at 79 for scale 1 and at 159 for scale 2.
constexpr int ONE_BUTTON_LEFT_TWICE = 159;
constexpr int TWO_BUTTONS_LEFT_TWICE = 76;
// Three buttons do not fit at the two-button width; they share the row evenly.
constexpr int THREE_BUTTON_WIDTH = 70;
// 3 * 70 + 2 * 6 = 222 leaves 14 of the base width 236, so 7 on either side.
constexpr int THREE_BUTTONS_LEFT = 7;
constexpr int GAP_BELOW_BUTTONS = 10;
constexpr int ANIMATION_STEP = 4;

}  // namespace

// The rectangles stay empty here; ComputeMessageBoxLayout fills them in. A type without a case of
// its own gets a single OK button.
std::vector<MessageBoxButton> MessageBoxButtonsForStyle(unsigned style)
{
    switch (style & MSGBOX_TYPE_MASK) {
    case MB_STYLE_OKCANCEL:
        return {{{}, MSGBOX_RESULT_OK, L"OK"}, {{}, MSGBOX_RESULT_CANCEL, L"Cancel"}};
    case MB_STYLE_YESNO:
        return {{{}, MSGBOX_RESULT_YES, L"Yes"}, {{}, MSGBOX_RESULT_NO, L"No"}};
    case MB_STYLE_RETRYCANCEL:
        return {{{}, MSGBOX_RESULT_RETRY, L"Retry"}, {{}, MSGBOX_RESULT_CANCEL, L"Cancel"}};
    case MB_STYLE_ABORTRETRYIGNORE:
        return {{{}, MSGBOX_RESULT_ABORT, L"Abort"},
                {{}, MSGBOX_RESULT_RETRY, L"Retry"},
                {{}, MSGBOX_RESULT_IGNORE, L"Ignore"}};
    case MB_STYLE_YESNOCANCEL:
        return {{{}, MSGBOX_RESULT_YES, L"Yes"}, {{}, MSGBOX_RESULT_NO, L"No"}, {{}, MSGBOX_RESULT_CANCEL, L"Cancel"}};
    default:
        return {{{}, MSGBOX_RESULT_OK, L"OK"}};
    }
}

// Ids come in pairs, the high resolution picture one above the normal one: a warning gives 4 or 5.
// A style without a listed icon gives 0 or 1, not an error.
int MessageBoxIconId(unsigned style, bool highRes)
{
    int id = 0;
    switch (style & MSGBOX_ICON_MASK) {
    case MB_STYLE_ICONINFORMATION: id = 2; break;
    case MB_STYLE_ICONWARNING: id = 4; break;
    case MB_STYLE_ICONERROR: id = 6; break;
    default: break;
    }
    return id + (highRes ? 1 : 0);
}

// The shorter side keeps the base step and the longer one gets a step in proportion, rounded up to
// even. For 236 by 180 at scale 1, 4 * 236 / 180 is 5, so x becomes 6 and y stays 4. Sizes of zero
// or less return early, before the division.
AnimationSteps ComputeAnimationSteps(int width, int height, int scale)
{
    const int step = ANIMATION_STEP * scale;
    AnimationSteps steps{step, step};
    if (width == height || width <= 0 || height <= 0)
        return steps;
    const int smaller = width < height ? width : height;
    const int larger = width < height ? height : width;
    int largerStep = step * larger / smaller;
    if (largerStep % 2 != 0)
        ++largerStep;
    if (width > height)
        steps.x = largerStep;
    else
        steps.y = largerStep;
    return steps;
}

MessageBoxLayout ComputeMessageBoxLayout(const MessageBoxLayoutInput& input, ITextMeasurer& measurer)
{
    const int s = input.scale;
    MessageBoxLayout layout;
    layout.width = MSGBOX_BASE_WIDTH * s;

    Rect text{TEXT_LEFT * s, input.titleHeight + TEXT_GAP_BELOW_TITLE * s, TEXT_RIGHT * s, 0};
    text = measurer.MeasureWrapped(input.text, text);
    // Centres the measured text: a width of 100 starting at 15 gives (236 - 100) / 2 - 15 = 53, so
    // it runs from 68 to 168.
    const int shift = (layout.width - text.Width()) / 2 - text.left;
    text.left += shift;
    text.right += shift;
    layout.textRect = text;
    // Wrapped text is taller than one line, so equal heights mean that nothing wrapped.
    layout.singleLine = measurer.MeasureLineHeight(input.text) == text.Height();

    int row = text.bottom + GAP_BELOW_TEXT * s;
    if (input.showTickBox) {
        // The row starts under the text; under a narrow text it starts as far left
        // as its label needs to end before the right margin, and no further.
        const int label = measurer.MeasureWrapped(MSGBOX_TICK_LABEL, Rect{0, 0, TEXT_RIGHT * s, 0}).Width();
        int left = text.left;
        // At scale 1 a label 180 wide gives 231 - 20 - 180 = 31, so a text starting at 68 pulls
        // the row left to 31. A label 200 wide gives 11, which is held at the left margin of 15.
        const int labelFits = TEXT_RIGHT * s - MSGBOX_TICK_LABEL_INDENT * s - label;
        if (left > labelFits)
            left = labelFits > TEXT_LEFT * s ? labelFits : TEXT_LEFT * s;
        layout.tickBoxRect = Rect{left, row, TEXT_RIGHT * s, row + TICK_ROW_HEIGHT * s};
        row += TICK_ROW_HEIGHT * s;
    }

    layout.buttons = MessageBoxButtonsForStyle(input.style);
    const int count = static_cast<int>(layout.buttons.size());
    for (int i = 0; i < count; ++i) {
        int left = 0;
        int width = BUTTON_WIDTH * s;
        if (count == 1) {
            left = ONE_BUTTON_LEFT_TWICE * s / 2;
        } else if (count == 2) {
            left = TWO_BUTTONS_LEFT_TWICE * s / 2 + i * (BUTTON_WIDTH + BUTTON_GAP) * s;
        } else {
            width = THREE_BUTTON_WIDTH * s;
            left = THREE_BUTTONS_LEFT * s + i * (THREE_BUTTON_WIDTH + BUTTON_GAP) * s;
        }
        layout.buttons[i].rect = Rect{left, row, left + width, row + input.buttonHeight};
    }

    layout.height = row + input.buttonHeight + GAP_BELOW_BUTTONS * s;
    // The steps depend on the height, which is known only once the rows are placed.
    const AnimationSteps steps = ComputeAnimationSteps(layout.width, layout.height, s);
    layout.stepX = steps.x;
    layout.stepY = steps.y;
    return layout;
}

// The title bar is tested first and by y alone, so it wins over whatever else lies at that height.
// Pass the same showTickBox as for the layout, since tickBoxRect is set only with a tick box.
MessageBoxHit HitTestMessageBox(const MessageBoxLayout& layout, int titleHeight, bool showTickBox, Point p)
{
    // The title bar's bottom row still grabs the box.
    if (p.y <= titleHeight)
        return {MessageBoxHitKind::TitleBar, -1};
    if (showTickBox && layout.tickBoxRect.Contains(p))
        return {MessageBoxHitKind::TickBox, -1};
    for (size_t i = 0; i < layout.buttons.size(); ++i) {
        if (layout.buttons[i].rect.Contains(p))
            return {MessageBoxHitKind::Button, static_cast<int>(i)};
    }
    return {};
}

int ComposeMessageBoxResult(const std::vector<MessageBoxButton>& buttons, int pressedIndex, bool showTickBox,
                            bool ticked)
{
    int result = MSGBOX_RESULT_OK;
    if (pressedIndex >= 0 && pressedIndex < static_cast<int>(buttons.size()))
        result = buttons[pressedIndex].id;
    // Button ids stay below 0x10, so the tick bits can be added without changing them: Yes and
    // ticked give 6 | 0x10 = 22. Just one of the two bits is set, which keeps the result apart
    // from MSGBOX_RESULT_NO_SKIN, where both are.
    if (showTickBox)
        result |= ticked ? MSGBOX_RESULT_TICKED : MSGBOX_RESULT_NOT_TICKED;
    return result;
}

int TickBoxSourceX(int tickPictureWidth, bool ticked)
{
    return ticked ? tickPictureWidth / 2 : 0;
}

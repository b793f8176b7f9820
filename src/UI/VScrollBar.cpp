/*
 * Draws a vertical scroll bar and turns left clicks on its end buttons into steps of one. The
 * constructor loads three textures, draw places them using the current value, and the destructor
 * gives them back. A click on a button settles the value, marks the bar dirty and only then tells
 * the adjustment listeners, who get the bar's single event object with the new value in it.
 */
#include "UI/VScrollBar.h"

#include "Core/Files/IniFile.h"
#include "Graphics/Display.h"

#include <cstdlib>

namespace {

const char* const kUpImage = "images\\UI\\ScrollUp.png";
const char* const kDownImage = "images\\UI\\ScrollDown.png";
const char* const kSliderImage = "images\\UI\\ScrollSlider.png";
const char* const kLowBoundKey = "LowBound";
const char* const kHighBoundKey = "HighBound";

/// Height of each button at the ends of the bar.
const int kButtonHeight = 10;
/// The slider is drawn only on a bar of at least this height.
const int kSliderMinimumHeight = 30;

// 0 stands for no image; draw and releaseImage both skip it, so a bar without a display needs no
// other special case.
int loadImage(Display* display, const char* name)
{
    return display ? display->loadTexture(name) : 0;
}

void releaseImage(Display* display, int texture)
{
    if (texture != 0 && display)
        display->releaseTexture(texture);
}

} // namespace

// imagesOn keeps the loading display apart from the context, because setContext can replace the
// context later and the textures have to go back to the display they came from.
VScrollBar::VScrollBar(const UIContext& context)
    : upTexture(loadImage(context.display, kUpImage)),
      downTexture(loadImage(context.display, kDownImage)),
      sliderTexture(loadImage(context.display, kSliderImage)), imagesOn(context.display)
{
    setContext(context);
    adjustmentEvent.source = this;
    adjustmentEvent.type = kAdjustmentType;
}

VScrollBar::~VScrollBar()
{
    releaseImage(imagesOn, upTexture);
    releaseImage(imagesOn, downTexture);
    releaseImage(imagesOn, sliderTexture);
}

UIThing* VScrollBar::createFromSection(IniSection& section, const UIContext& context)
{
    auto* bar = new VScrollBar(context);
    bar->setRange(std::atoi(section.value(kLowBoundKey).c_str()),
                  std::atoi(section.value(kHighBoundKey).c_str()));
    return bar;
}

void VScrollBar::setRange(int newLow, int newHigh)
{
    low = newLow;
    high = newHigh;
}

void VScrollBar::addAdjustmentListener(AdjustmentListener* listener)
{
    if (listener)
        adjustmentListeners.add(listener);
}

bool VScrollBar::canFocus() const
{
    return false;
}

void VScrollBar::draw(Display& display)
{
    const Rect area = getAbsoluteRect();
    if (upTexture != 0)
        display.draw(upTexture, area.x, area.y);
    if (downTexture != 0)
        display.draw(downTexture, area.x, area.y + area.h - kButtonHeight);
    if (area.h < kSliderMinimumHeight || sliderTexture == 0)
        return;
    // An empty range (low equal to high) keeps the slider at the top of the
    // track rather than dividing by zero.
    int offset = kButtonHeight;
    // The slider's top travels over area.h - 30 pixels. On a bar 130 high with the range 0 to 200,
    // the value 50 gives 0.25 * 100 + 10, an offset of 35.
    if (high != low)
        offset = static_cast<int>(static_cast<double>(value) / (high - low) *
                                  (area.h - kSliderMinimumHeight)) +
                 kButtonHeight;
    display.draw(sliderTexture, area.x, area.y + offset);
}

void VScrollBar::mouseClicked(const MouseEvent& event)
{
    // Only the other buttons reach the base handler, so a left click plays no click sound and
    // tells no mouse listeners.
    if (event.button != SDL_BUTTON_LEFT) {
        UIThing::mouseClicked(event);
        return;
    }
    const Rect area = getAbsoluteRect();
    const int fromTop = event.y - area.y;
    // Row 10 still counts as the up button. This test comes first, so where the two button areas
    // meet on a bar 20 pixels high, row 10 lowers the value.
    if (fromTop <= kButtonHeight) {
        if (value > low)
            --value;
    } else if (fromTop >= area.h - kButtonHeight) {
        if (value < high)
            ++value;
    } else {
        return;
    }
    // A bar painted on its own shows the new slider position next frame.
    setDirty(true);
    notifyAdjustmentListeners();
}

void VScrollBar::notifyAdjustmentListeners()
{
    adjustmentEvent.value = value;
    adjustmentListeners.notify(&AdjustmentListener::adjustmentValueChanged, adjustmentEvent);
}

/*
 * Shows progress as a bar that lags behind its target. The setters only store values and mark the
 * bar dirty; the repeating timer adds the pixels one tick at a time, and draw paints the length
 * reached so far. The label is looked up while drawing, since the parent dialog is needed for it.
 */
#include "UI/ProgressBar.h"

#include "Core/Files/IniFile.h"
#include "Core/Loop/Timer.h"
#include "Graphics/Display.h"
#include "UI/Container.h"
#include "UI/DialogBox.h"
#include "UI/Label.h"

#include <cstdlib>
#include <vector>

namespace {

const char* const kVerticalKey = "Vertical";
const char* const kColorKey = "Color";
const char* const kHighBoundKey = "HighBound";
const char* const kMarginKey = "Margin";
const char* const kLabelKey = "Label";
const char* const kCreepTimerName = "ProgressBarCreaper";
const int kCreepTimerId = -1;
/// The type name every dialog answers.

int number(IniSection& section, const char* key)
{
    // Text without a leading number gives 0, so "Vertical" set to "yes" makes a horizontal bar.
    return std::atoi(section.value(key).c_str());
}

} // namespace

ProgressBar::ProgressBar(bool vertical, int r, int g, int b, int a)
    : colour{r, g, b, a}, vertical(vertical)
{
    creepTimer = createTimer(kCreepTimerName, kCreepTimerId, kCreepIntervalMs, this, 0, true);
}

// The timer has this bar as its listener, so it is cancelled before the bar is gone.
ProgressBar::~ProgressBar()
{
    if (creepTimer)
        creepTimer->cancelled = true;
    creepTimer = nullptr;
}

UIThing* ProgressBar::createFromSection(IniSection& section, const UIContext& context)
{
    const RGBAColor colour = colorFromText(section.value(kColorKey));
    auto* bar = new ProgressBar(number(section, kVerticalKey) != 0, colour.r, colour.g, colour.b,
                                colour.a);
    bar->setContext(context);
    bar->setHighBound(number(section, kHighBoundKey));
    bar->setMargin(number(section, kMarginKey));
    bar->setLabelName(section.value(kLabelKey));
    return bar;
}

void ProgressBar::setProgress(int value)
{
    progress = value;
    setDirty(true);
}

void ProgressBar::setHighBound(int value)
{
    highBound = value;
    setDirty(true);
}

void ProgressBar::setMargin(int value)
{
    margin = value;
    setDirty(true);
}

void ProgressBar::setLabelName(const std::string& newLabelName)
{
    labelName = newLabelName;
}

// A width of 100 with margin 5 gives 90. Too large a margin gives a negative length, at which
// onTimer stops at once.
int ProgressBar::innerLength() const
{
    return (vertical ? rect.h : rect.w) - 2 * margin;
}

// With 100 inner pixels, highBound 200 and progress 50 the target is 25, and growth stops at
// length 25. A fractional target is rounded up: 33.3 ends at 34. Lowering progress only halts the
// growth.
void ProgressBar::onTimer(Timer* /*timer*/)
{
    const int inner = innerLength();
    if (length >= inner)
        return;
    // A highBound of 0 makes any positive progress an endless target, which
    // the cap above turns into a full bar.
    const bool grows = highBound == 0
                           ? progress > 0
                           : static_cast<double>(inner) / highBound * progress > length;
    if (grows) {
        ++length;
        setDirty(true);
    }
}

void ProgressBar::draw(Display& display)
{
    // The search waits for a dialog as direct parent and then happens once, even if it finds
    // nothing; a label name set later is not looked up.
    if (!labelSearched_ && !labelName.empty() && dynamic_cast<DialogBox*>(parent)) {
        labelSearched_ = true;
        label = dynamic_cast<Label*>(parent->findChildByName(labelName));
    }
    // Progress 0 hides the bar but keeps its length, so the next other value shows it at that
    // length again.
    if (progress == 0 || length <= 0)
        return;
    const Rect area = getAbsoluteRect();
    // The display fills both corners inclusive, hence the - 1s: the bar
    // covers exactly length pixels.
    if (vertical) {
        const int width = area.w - 2 * margin;
        if (width > 0)
            display.fillRect(area.x + margin, area.y + area.h - margin - length, width - 1,
                             length - 1, colour.r, colour.g, colour.b, colour.a);
    } else if (area.h > 0) {
        // With width 100 and length 30 this fills columns 70 to 99, over the full height.
        display.fillRect(area.x + area.w - length, area.y, length - 1, area.h - 1, colour.r,
                         colour.g, colour.b, colour.a);
    }
}

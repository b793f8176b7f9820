#include "UI/FramePresenter.h"

#include "Graphics/DamageList.h"
#include "Graphics/Display.h"
#include "UI/UIThing.h"

void FramePresenter::present(Display& display, const PointerLayer::Image& pointer,
                             const std::function<void()>& paint)
{
    DamageList damage(display.width, display.height);
    UIThing::frameDamage = &damage;
    paint();
    UIThing::frameDamage = nullptr;
    if (damage.empty() && !pointer_.changed(pointer))
        return;
    pointer_.drawOver(display, pointer, damage);
    if (!damage.empty())
        display.present(damage.rects());
    pointer_.takeOut(display, pointer);
}

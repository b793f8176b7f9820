#include "game/app/screens/SplashScreen.h"

#include "Core/Loop/Timer.h"
#include "Core/Loop/ZK_Game.h"
#include "UI/UISystem.h"
#include "UI/ScreenStack.h"
#include "game/app/ScreenFlow.h"
#include "game/app/SplashPicture.h"
#include "game/app/screens/FlowContext.h"

#include <utility>

namespace {

const char* const kHoldTimerName = "SplashHold";
const int kHoldTimerId = 1002;
const int kSplashWidth = 630;
const int kSplashHeight = 480;

} // namespace

SplashScreen::SplashScreen(FlowContext& flow, Next next) : flow_(flow), next_(std::move(next))
{
}

SplashScreen::~SplashScreen()
{
    if (hold_)
        hold_->cancelled = true;
}

void SplashScreen::enter(ScreenStack&)
{
    hold_ = createTimer(kHoldTimerName, kHoldTimerId, kSplashSeconds * 1000, this, 0, false);
    picture_ = std::make_unique<SplashPicture>(flow_.game ? flow_.game->display : nullptr, kSplashImageName);
    picture_->setRect(Rect{0, 0, kSplashWidth, kSplashHeight});
    if (flow_.services.ui)
        flow_.services.ui->addChild(picture_.get());
}

void SplashScreen::frame(ScreenStack& stack)
{
    // The first frame has shown the splash: the loading happens under it.
    if (!opened_) {
        opened_ = true;
        flow_.open();
        flow_.startTitleMusic();
    }
    if (held_)
        stack.pop(this);
}

void SplashScreen::leave(ScreenStack& stack)
{
    if (picture_)
        picture_->hide();
    picture_.reset();
    if (held_ && next_)
        next_(stack);
}

void SplashScreen::onTimer(Timer* timer)
{
    if (timer != hold_)
        return;
    hold_ = nullptr;
    held_ = true;
}

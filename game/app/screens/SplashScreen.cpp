/*
 * Shows the splash while the game loads, then hands over. enter adds the picture to the interface,
 * the first frame call does all the loading and pops the screen, and leave removes the picture and
 * calls next_.
 */
#include "game/app/screens/SplashScreen.h"

#include "Core/Loop/ZK_Game.h"
#include "UI/UISystem.h"
#include "UI/ScreenStack.h"
#include "game/app/ScreenFlow.h"
#include "game/app/SplashPicture.h"
#include "game/app/screens/FlowContext.h"
#include "game/library/MainMenuDlg.h"

#include <utility>

namespace {

const int kSplashWidth = 630;
const int kSplashHeight = 480;

} // namespace

SplashScreen::SplashScreen(FlowContext& flow, Next next) : flow_(flow), next_(std::move(next))
{
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::enter(ScreenStack&)
{
    picture_ = std::make_unique<SplashPicture>(flow_.game ? flow_.game->display : nullptr, kSplashImageName);
    picture_->setRect(Rect{0, 0, kSplashWidth, kSplashHeight});
    if (flow_.services.ui)
        flow_.services.ui->addChild(picture_.get());
}

void SplashScreen::frame(ScreenStack& stack)
{
    // The first frame has shown the splash: the loading happens under it,
    // and then the menu takes over beneath the fading splash.
    if (loaded_)
        return;
    // Set before the loading, so a further frame call cannot start it twice; leave also reads it.
    loaded_ = true;
    flow_.open();
    flow_.startTitleMusic();
    // The cover is in place before the pop, so the menu already has it when next_ runs.
    if (flow_.mainMenu && flow_.game)
        flow_.mainMenu->setCover(std::make_unique<SplashFade>(flow_.game->display, kSplashImageName));
    stack.pop(this);
}

void SplashScreen::leave(ScreenStack& stack)
{
    if (picture_)
        picture_->hide();
    picture_.reset();
    // A stack closed before the loading began leaves loaded_ false, and nothing follows.
    if (loaded_ && next_)
        next_(stack);
}

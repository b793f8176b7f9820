// The screen flow on the game's packed data and the generated picture
// packages, driven through real SDL events: a draw listener looks at the
// screen in front after every frame and queues the player's next input.

#include "game/app/ScreenFlow.h"
#include "game/app/SplashScreen.h"
#include "game/library/MainMenuDlg.h"
#include "game/library/PictureBrowser.h"
#include "game/library/PictureBrowserFactoryHelper.h"
#include "game/puzzle/GameDialog.h"
#include "game/puzzle/Layout.h"
#include "game/puzzle/OnDeckFactoryHelper.h"

#include "Core/Clock.h"
#include "Core/DrawListener.h"
#include "Core/MusicTrack.h"
#include "GameDataFixture.h"
#include "TestSupport.h"
#include "UI/Canvas.h"
#include "UI/IniDialogHelper.h"
#include "UI/Label.h"
#include "UI/List.h"
#include "UI/ToggleButton.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {
namespace {

const char* const kPlayScreen = "dlg_PlayScreen";
const char* const kSplash = "splash";

/// The calendar clock of the flow: every read returns now and then moves it
/// on by secondsPerRead.
struct DrivenCalendar {
    static std::int64_t now;
    static int secondsPerRead;
    static int reads;
    static std::int64_t read()
    {
        ++reads;
        const std::int64_t value = now;
        now += secondsPerRead;
        return value;
    }
};
std::int64_t DrivenCalendar::now = 1000000;
int DrivenCalendar::secondsPerRead = 0;
int DrivenCalendar::reads = 0;

/// What the player does when a screen is in front.
struct Step {
    std::string screen;
    std::function<void()> action;
};

/// After every frame: notes which screen is in front (the names, in order,
/// each time it changes, make the trace) and, when it is the screen the next
/// step waits for, runs that step. A flow still running long after its last
/// step is walked out of, so a screen that never closes fails the test
/// instead of hanging it.
class FlowScript : public DrawListener {
public:
    static constexpr int kFrameLimit = 6000;

    FlowScript(ZK_Game& game, std::vector<Step> steps) : game_(game), steps_(std::move(steps)) {}

    void afterDraw() override
    {
        ++frames;
        const std::string front = screenInFront();
        if (front != last_) {
            trace += (trace.empty() ? "" : " ") + front;
            last_ = front;
        }
        if (everyFrame)
            everyFrame(front);
        if (next_ < steps_.size() && steps_[next_].screen == front) {
            steps_[next_++].action();
            return;
        }
        if (frames > kFrameLimit)
            walkOut(front);
    }

    std::string screenInFront() const
    {
        if (auto* dialog = dynamic_cast<IniBasedDialog*>(game_.ui.topModal()))
            return dialog->sectionName;
        if (game_.ui.children.empty())
            return "none";
        if (dynamic_cast<SplashScreen*>(game_.ui.children.back()))
            return kSplash;
        if (dynamic_cast<GameDialog*>(game_.ui.children.back()))
            return kPlayScreen;
        return game_.ui.children.back()->name;
    }

    bool finishedSteps() const { return next_ == steps_.size(); }

    int frames = 0;
    /// The screens in front, in order.
    std::string trace;
    /// Run after every frame before the step, with the screen in front.
    std::function<void(const std::string&)> everyFrame;
    bool timedOut = false;

private:
    void walkOut(const std::string& front)
    {
        timedOut = true;
        if (DialogBox* top = game_.ui.topModal())
            top->endModal(front == "dlg_AreYouSure" || front == "dlg_LeaveGame" ? 1 : -1);
        else if (auto* play = dynamic_cast<GameDialog*>(game_.ui.children.back()))
            clickQuit(*play);
    }
    static void clickQuit(GameDialog& play)
    {
        const Rect at = play.controlsByName[GameDialog::kQuitName]->getAbsoluteRect();
        SDL_Event event = {};
        for (int down = 1; down >= 0; --down) {
            event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = static_cast<Uint16>(at.x + at.w / 2);
            event.button.y = static_cast<Uint16>(at.y + at.h / 2);
            SDL_PushEvent(&event);
        }
    }

    ZK_Game& game_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    std::string last_;
};

class ScreenFlowTest : public GameDataFixture {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        for (const fs::directory_entry& entry : fs::directory_iterator(PIXAROON_RUN_DIR))
            if (entry.path().extension() == ".picpak")
                fs::copy_file(entry.path(), entry.path().filename());
        GameDataFixture::SetUp();
        registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, &browserHelper);
        registerDialogHelper(OnDeckFactoryHelper::kTypeName, &bucketHelper);
        DrivenCalendar::reads = 0;
        DrivenCalendar::secondsPerRead = 1;
        zel::setCalendarSource(&DrivenCalendar::read);
    }

    void TearDown() override
    {
        zel::setCalendarSource(nullptr);
        registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, nullptr);
        registerDialogHelper(OnDeckFactoryHelper::kTypeName, nullptr);
        GameDataFixture::TearDown();
    }

    /// Runs the whole flow under the script; the calendar stands still once
    /// the splash has gone.
    void runFlow(FlowScript& script)
    {
        game->drawListener = &script;
        runScreenFlow();
        game->drawListener = nullptr;
        EXPECT_FALSE(script.timedOut) << script.trace;
        EXPECT_TRUE(script.finishedSteps()) << script.trace;
    }

    static IniBasedDialog& front()
    {
        auto* dialog = dynamic_cast<IniBasedDialog*>(ZK_Game::instance()->ui.topModal());
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }

    static Step click(const std::string& screen, const std::string& control)
    {
        return {screen, [control] { clickOn(front(), control); }};
    }

    static Step stillClock(const std::string& screen)
    {
        return {screen, [] { DrivenCalendar::secondsPerRead = 0; }};
    }

    PictureBrowserFactoryHelper browserHelper;
    OnDeckFactoryHelper bucketHelper;
};

TEST_F(ScreenFlowTest, MenusOpenAndCloseAndOnlyAConfirmedQuitEndsTheFlow)
{
    bool splashFirst = false;
    FlowScript script(*game, {
        {kSplash, [&] { splashFirst = screenFlow().mainMenu == nullptr; }},
        stillClock("dlg_MainMenu"),
        click("dlg_MainMenu", "btn_MainMenu_Options"),
        click("dlg_Options", "btn_Options_Cancel"),
        click("dlg_MainMenu", "btn_MainMenu_Credits"),
        click("dlg_Credits", "btn_Credits_Ok"),
        click("dlg_MainMenu", "btn_MainMenu_Quit"),
        click("dlg_AreYouSure", "btn_AreYouSure_No"),
        click("dlg_MainMenu", "btn_MainMenu_Quit"),
        click("dlg_AreYouSure", "btn_AreYouSure_Yes"),
    });
    runFlow(script);

    EXPECT_TRUE(splashFirst) << "the splash is drawn before the main menu is built";
    EXPECT_EQ(script.trace, "splash dlg_MainMenu dlg_Options dlg_MainMenu dlg_Credits dlg_MainMenu "
                            "dlg_AreYouSure dlg_MainMenu dlg_AreYouSure");
    const ScreenFlowState& flow = screenFlow();
    EXPECT_EQ(flow.mainMenu, nullptr);
    EXPECT_EQ(flow.finished, nullptr);
    EXPECT_EQ(flow.dialogs, nullptr);
    EXPECT_EQ(flow.splash, nullptr);
    EXPECT_EQ(flow.titleMusic, nullptr);
    EXPECT_NE(flow.quitConfirmation, nullptr) << "the confirmation lives on";
    EXPECT_NE(flow.rules, nullptr);
    EXPECT_TRUE(game->ui.children.empty());
    EXPECT_TRUE(game->ui.modalStack.empty());
    EXPECT_FALSE(std::filesystem::exists("options.ini")) << "Cancel writes nothing";
}

TEST_F(ScreenFlowTest, QuittingInFullScreenLeavesTheWindowInWindowedMode)
{
    ASSERT_TRUE(display->setWindowed(false));
    ASSERT_FALSE(display->isWindowed());
    FlowScript script(*game, {
        stillClock("dlg_MainMenu"),
        click("dlg_MainMenu", "btn_MainMenu_Quit"),
        click("dlg_AreYouSure", "btn_AreYouSure_Yes"),
    });
    runFlow(script);
    EXPECT_TRUE(display->isWindowed());
    EXPECT_EQ(windowTitle(), kCaption);
}

/// The splash clock: the splash goes once the calendar reads three seconds
/// past its creation, and at once when loading took that long already.
TEST_F(ScreenFlowTest, SplashStaysThreeSecondsCountedFromItsCreation)
{
    struct Case {
        int secondsPerRead;
        int readsBeforeItGoes;
    };
    for (const Case& c : {Case{1, 4}, Case{5, 2}}) {
        SCOPED_TRACE(c.secondsPerRead);
        DrivenCalendar::secondsPerRead = c.secondsPerRead;
        DrivenCalendar::reads = 0;
        const int flipsBefore = display->flips;
        showSplash();
        ASSERT_NE(screenFlow().splash, nullptr);
        EXPECT_EQ(display->flips, flipsBefore + 1) << "one frame shows the splash";
        EXPECT_EQ(game->ui.children.size(), 1u);
        EXPECT_NE(frameAt(320, 240), 0u) << "the splash picture is on the screen";
        endSplash();
        EXPECT_EQ(DrivenCalendar::reads, c.readsBeforeItGoes);
        EXPECT_EQ(screenFlow().splash, nullptr);
        EXPECT_TRUE(game->ui.children.empty());
        EXPECT_EQ(display->flips, flipsBefore + 1) << "the wait draws nothing";
    }
}

TEST_F(ScreenFlowTest, TitleMusicPlaysUntilStopped)
{
    startTitleMusic();
    ASSERT_NE(screenFlow().titleMusic, nullptr);
    ASSERT_NE(screenFlow().titleMusic->music(), nullptr) << "the title track loads";
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    stopTitleMusic();
    EXPECT_EQ(screenFlow().titleMusic, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

class OpenScreensTest : public ScreenFlowTest {
protected:
    void SetUp() override
    {
        ScreenFlowTest::SetUp();
        openScreens();
    }
    void TearDown() override
    {
        game->drawListener = nullptr;
        closeScreens();
        ScreenFlowTest::TearDown();
    }

    /// Shows the rules of the mode, if wanted, with a script that checks the
    /// toggle or not and then closes them; the screens that came up.
    std::string showRules(int modeId, bool checkDontShow)
    {
        std::vector<Step> steps;
        if (checkDontShow)
            steps.push_back(click("dlg_Rules", "tgl_Rules_DontShow"));
        steps.push_back(click("dlg_Rules", "btn_Rules_Ok"));
        FlowScript script(*game, steps);
        game->drawListener = &script;
        showRulesIfWanted(modeId);
        game->drawListener = nullptr;
        EXPECT_FALSE(script.timedOut);
        return script.trace;
    }

    int backgroundTexture(const char* skin)
    {
        return assets->getSkin(skin).currentTexture();
    }
};

TEST_F(OpenScreensTest, ShownPerModeUntilSwitchedOffAndSwitchingOffIsSavedAtOnce)
{
    writeFile("options.ini", "[Sound]\nFXVolume=32\n\n[ShowRules]\nDontShowSwap=1\n");

    EXPECT_EQ(showRules(101, false), "") << "the swap rules are switched off";
    EXPECT_EQ(screenFlow().rules->background.currentTexture(), backgroundTexture("skn_dlg_Rules_Swap"));

    auto* toggle = static_cast<ToggleButton*>(control(*screenFlow().rules, "tgl_Rules_DontShow"));
    toggle->setChecked(true);
    EXPECT_EQ(showRules(100, false), "dlg_Rules");
    EXPECT_EQ(screenFlow().rules->background.currentTexture(), backgroundTexture("skn_dlg_Rules_Place"));
    EXPECT_FALSE(toggle->checked) << "every showing starts unchecked";
    EXPECT_EQ(readFile("options.ini"), "[Sound]\nFXVolume=32\n\n[ShowRules]\nDontShowSwap=1\n")
        << "closing unchecked writes nothing";

    EXPECT_EQ(showRules(100, true), "dlg_Rules");
    IniFile written("options.ini");
    written.load();
    EXPECT_EQ(written.section("ShowRules").value("DontShowPlace"), "1");
    EXPECT_EQ(written.section("ShowRules").value("DontShowSwap"), "1");
    EXPECT_EQ(written.getInt("Sound", "FXVolume"), 32) << "other keys survive";

    EXPECT_EQ(showRules(100, false), "") << "the place rules are switched off now";
}

TEST_F(OpenScreensTest, AnyModeButPlaceShowsTheSwapRules)
{
    EXPECT_EQ(showRules(-1, false), "dlg_Rules");
    EXPECT_EQ(screenFlow().rules->background.currentTexture(), backgroundTexture("skn_dlg_Rules_Swap"));
    EXPECT_FALSE(std::filesystem::exists("options.ini"));
}

TEST_F(OpenScreensTest, APictureThatCannotBePreparedIsLoggedAndShowsNoScreen)
{
    const int flipsBefore = display->flips;
    playPicture("Nowhere\\missing.png");
    EXPECT_EQ(display->flips, flipsBefore) << "neither preview nor game";
    const std::string log = logText();
    EXPECT_NE(log.find("Inform: picture is: Nowhere\\missing.png\n"), std::string::npos) << log;
    EXPECT_NE(log.find("*Error: The picture Nowhere\\missing.png could not be prepared: bad picture\n"),
              std::string::npos)
        << log;
}

/// The first picture of the first package, through the preview, the rules
/// and a place game solved with hints, to the finished screen and back.
TEST_F(ScreenFlowTest, PlayingAPictureEndsOnTheFinishedScreenAndReturnsToTheMenu)
{
    std::string finishedTime, finishedMoves, finishedHints;
    int finishedTexture = 0, pictureTexture = 0;
    int boardMoves = -1;
    std::string pageBefore, pageAfter;
    GameDialog* playing = nullptr;

    FlowScript script(*game, {
        stillClock("dlg_MainMenu"),
        {"dlg_MainMenu",
         [&] {
             pageBefore = screenFlow().mainMenu->packageList->getSelectedText();
             PictureBrowser& browser = *screenFlow().mainMenu->browser;
             const Rect at = browser.getAbsoluteRect();
             pushClick(at.x + at.w / browser.columns() / 2, at.y + at.h / browser.rows() / 2);
         }},
        {"dlg_Preview", [&] {
             pictureTexture = static_cast<Canvas*>(control(front(), "cvs_Preview_Picture"))->texture;
             clickOn(front(), "btn_Preview_Play");
         }},
        click("dlg_Rules", "tgl_Rules_DontShow"),
        click("dlg_Rules", "btn_Rules_Ok"),
        {kPlayScreen, [] { DrivenCalendar::now += 3725; }},
        {"dlg_Finished",
         [&] {
             finishedTexture = screenFlow().finishedPicture->texture;
             finishedTime = screenFlow().finishedTime->getText();
             finishedMoves = screenFlow().finishedMoves->getText();
             finishedHints = screenFlow().finishedHints->getText();
             clickOn(front(), "btn_Finished_Continue");
         }},
        {"dlg_MainMenu",
         [&] {
             pageAfter = screenFlow().mainMenu->packageList->getSelectedText();
             clickOn(front(), "btn_MainMenu_Quit");
         }},
        click("dlg_AreYouSure", "btn_AreYouSure_Yes"),
    });
    // While the game runs, a think tick every frame and a hint whenever the
    // board takes one, until the picture is whole.
    script.everyFrame = [&](const std::string& front) {
        if (front != kPlayScreen)
            return;
        playing = dynamic_cast<GameDialog*>(game->ui.children.back());
        now += ZK_Game::kThinkInterval + 1;
        if (!playing->board()->isSolved())
            clickOn(*playing, GameDialog::kHintName);
        boardMoves = playing->board()->moves();
    };
    runFlow(script);

    EXPECT_EQ(script.trace, "splash dlg_MainMenu dlg_Preview dlg_Rules dlg_PlayScreen dlg_Finished "
                            "dlg_MainMenu dlg_AreYouSure");
    EXPECT_NE(pictureTexture, 0);
    EXPECT_EQ(finishedTexture, pictureTexture) << "the finished screen shows the picture";
    EXPECT_EQ(finishedTime, "1:02:05");
    EXPECT_EQ(finishedHints, "48");
    EXPECT_EQ(finishedMoves, intToString(boardMoves));
    EXPECT_EQ(pageAfter, pageBefore) << "the menu keeps its package";
    EXPECT_NE(logText().find("Inform: picture is: "), std::string::npos);
    IniFile written("options.ini");
    written.load();
    EXPECT_EQ(written.section("ShowRules").value("DontShowPlace"), "1");
}

/// Back from the preview: neither rules nor a game; quitting the game: no
/// finished screen.
TEST_F(ScreenFlowTest, BackFromThePreviewAndQuittingAGameReturnToTheMenu)
{
    auto clickFirstPicture = [] {
        PictureBrowser& browser = *screenFlow().mainMenu->browser;
        const Rect at = browser.getAbsoluteRect();
        pushClick(at.x + at.w / browser.columns() / 2, at.y + at.h / browser.rows() / 2);
    };
    writeFile("options.ini", "[ShowRules]\nDontShowPlace=1\n");
    std::string question;
    FlowScript script(*game, {
        stillClock("dlg_MainMenu"),
        {"dlg_MainMenu", clickFirstPicture},
        click("dlg_Preview", "btn_Preview_Back"),
        {"dlg_MainMenu", clickFirstPicture},
        click("dlg_Preview", "btn_Preview_Play"),
        {kPlayScreen, [] { clickOn(*dynamic_cast<GameDialog*>(ZK_Game::instance()->ui.children.back()),
                                   GameDialog::kQuitName); }},
        {"dlg_LeaveGame",
         [&question] {
             IniBasedDialog& asking = front();
             question = control(asking, "lbl_LeaveGame_Question")->getText() + " " +
                        control(asking, "lbl_LeaveGame_Consequence")->getText();
             clickOn(asking, "btn_LeaveGame_Yes");
         }},
        click("dlg_MainMenu", "btn_MainMenu_Quit"),
        click("dlg_AreYouSure", "btn_AreYouSure_Yes"),
    });
    runFlow(script);
    EXPECT_EQ(script.trace, "splash dlg_MainMenu dlg_Preview dlg_MainMenu dlg_Preview dlg_PlayScreen "
                            "dlg_LeaveGame dlg_MainMenu dlg_AreYouSure");
    EXPECT_EQ(question, "Leave this game? Your progress on this picture will be lost.")
        << "the play screen asks what quitting there does";
}

} // namespace
} // namespace testing_support

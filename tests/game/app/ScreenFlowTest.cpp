// The screen flow on the game's packed data and the generated picture
// packages, driven through real SDL events: a draw listener looks at the
// screen in front after every frame and queues the player's next input.

#include "game/app/OptionsFile.h"
#include "Core/Files/Paths.h"
#include "game/library/PicturePackages.h"
#include "game/app/ScreenFlow.h"
#include "game/app/StartUp.h"
#include "game/app/SplashPicture.h"
#include "game/app/screens/CannotOpenScreen.h"
#include "game/app/screens/FlowContext.h"
#include "game/app/screens/PreviewScreen.h"
#include "game/app/screens/RulesScreen.h"
#include "game/app/screens/SplashScreen.h"
#include "game/library/BrowserItem.h"
#include "game/library/ChooseModeDlg.h"
#include "game/library/CropStore.h"
#include "game/library/CropWindow.h"
#include "game/library/MainMenuDlg.h"
#include "game/library/PictureBrowser.h"
#include "game/library/PictureBrowserFactoryHelper.h"
#include "game/records/RecordBook.h"
#include "game/puzzle/GameDialog.h"
#include "game/puzzle/Layout.h"
#include "game/puzzle/LayoutPuzzle.h"
#include "game/puzzle/OnDeckFactoryHelper.h"
#include "game/puzzle/PieceBucket.h"
#include "game/puzzle/Piece.h"
#include "game/puzzle/Picture.h"
#include "game/puzzle/Piece.h"
#include "game/puzzle/jigsaw/JigsawBoard.h"
#include "game/puzzle/jigsaw/JigsawGameDialog.h"
#include "game/puzzle/jigsaw/JigsawTableView.h"
#include "game/records/SavedGameStore.h"

#include "Core/Files/AtomicFile.h"
#include "Core/Loop/Clock.h"
#include "Core/Loop/DrawListener.h"
#include "Core/Audio/MusicTrack.h"
#include "Core/Loop/QuitRequest.h"
#include "GameDataFixture.h"
#include "Graphics/SDLDisplay.h"
#include "ImageFiles.h"
#include "TestSupport.h"
#include "UI/Button.h"
#include "UI/Canvas.h"
#include "UI/FocusFrame.h"
#include "UI/Font.h"
#include "UI/IniDialogHelper.h"
#include "UI/Label.h"
#include "UI/List.h"
#include "UI/RadioButton.h"
#include "UI/ToggleButton.h"

#include "Core/Audio/SoundEffect.h"

#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {
namespace {

/// The top-left corner of the first thumbnail on the screen: thumbnails sit
/// in the middle of their cells.
zel::Point firstThumbnail(const PictureBrowser& browser)
{
    // Margins come off both sides before the division, so the pitches are those of the drawn
    // cells. clickCell divides the whole rectangle instead, because it aims at the hit cells. Use
    // this function to read pixels of a thumbnail and clickCell to press one.
    const Rect at = browser.getAbsoluteRect();
    const int pitchX = (at.w - 2 * browser.margin) / browser.columns();
    const int pitchY = (at.h - 2 * browser.margin) / browser.rows();
    // Half of what the thumbnail leaves free goes before it. With a pitch of 120 and a thumbnail
    // 100 wide, it starts 10 units into its cell. Integer division drops an odd unit, so the
    // result may lie one unit left of the true middle.
    return {at.x + browser.margin + (pitchX - PictureBrowser::kThumbnailWidth) / 2,
            at.y + browser.margin + (pitchY - PictureBrowser::kThumbnailHeight) / 2};
}

// The script's name for the play screen. FlowScript::screenInFront gives it when a GameDialog is
// the last child of the UI and no dialog is modal over it, so steps and traces use this constant
// and not a widget's own name.
const char* const kPlayScreen = "dlg_PlayScreen";
// The script's name for the splash, given when a SplashPicture is the last child of the UI.
// FlowScript::afterDraw also compares with it to decide whether the game's clock may move.
const char* const kSplash = "splash";

/// The calendar clock of the flow: every read returns now and then moves it
/// on by secondsPerRead.
struct DrivenCalendar {
    // Static, since the calendar source is set as a plain function. It is not put back between
    // tests: a test adds to it and looks at differences, so the starting value doesn't matter, but
    // no test may rely on an absolute time.
    static std::int64_t now;
    // SetUp sets this to 1 for each test and the stillClock step to 0. With 0, time passes just
    // where a test adds to now, which is what makes exact times such as 1:02:05 checkable.
    static int secondsPerRead;
    static int reads;
    static std::int64_t read()
    {
        ++reads;
        // The value is taken before the clock moves. With one second per read, two reads in a row
        // give n and n + 1; with zero they give the same second.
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
    // Compared with what FlowScript::screenInFront returns: a dialog's section name, one of the
    // two constants above, or a child's own name. A name that never comes to the front leaves the
    // script stuck at this step.
    std::string screen;
    // Run once, right after a frame has been drawn. It sees that frame's pixels, while input it
    // queues is handled later and shows in a following frame.
    std::function<void()> action;
};

/// After every frame: notes which screen is in front (the names, in order,
/// each time it changes, make the trace) and, when it is the screen the next
/// step waits for, runs that step. A flow still running long after its last
/// step is walked out of, so a screen that never closes fails the test
/// instead of hanging it.
class FlowScript : public DrawListener {
public:
    // Counts the frames of the whole script and not those since the last step. It is checked on
    // frames that ran no step, so a long script that still makes progress isn't cut off in the
    // middle of an action.
    static constexpr int kFrameLimit = 6000;
    /// Milliseconds of the game's clock that pass with each frame of the
    /// splash.
    static constexpr std::uint32_t kSplashFrameMs = 250;
    /// The game's driven millisecond clock; set by the fixture.
    static std::uint32_t* gameClock;

    // The UI is held by reference and must outlive the script. The script itself is set as the
    // game's draw listener through a raw pointer, so whoever installs it has to clear that pointer
    // before the script goes out of scope.
    FlowScript(UISystem& ui, std::vector<Step> steps) : ui_(ui), steps_(std::move(steps)) {}

    void afterDraw() override
    {
        ++frames;
        // Read once, before anything else runs. The trace, everyFrame and the step all work with
        // the same name, even when everyFrame queues input that will change the screen.
        const std::string front = screenInFront();
        // A name is noted when it differs from the frame before. Ten frames of the splash and then
        // the menu give "splash dlg_MainMenu"; a dialog closed and shown again with no frame
        // between them would appear once.
        if (front != last_) {
            trace += (trace.empty() ? "" : " ") + front;
            last_ = front;
        }
        // The game's clock stands still but for the splash, whose fade over
        // the menu runs by the clock: driven time lets it go.
        auto* menu = dynamic_cast<MainMenuDlg*>(ui_.topModal());
        // The clock pointer is tested because a script can be run without a driven clock. At 250
        // ms a frame the fade passes in a few frames, and once the menu is uncovered the clock is
        // left to the steps and to everyFrame.
        if ((front == kSplash || (menu && menu->covered())) && gameClock)
            *gameClock += kSplashFrameMs;
        // Comes before the step, so an everyFrame that clicks Hint or brings a think tick has
        // already done so when the step reads the screen. Its effects through the event queue
        // still wait for the next frame.
        if (everyFrame)
            everyFrame(front);
        // At most one step runs per frame. Two steps in a row for the same screen are therefore a
        // frame apart, which is how a test gives queued input time to be handled and drawn before
        // it looks at the result.
        if (next_ < steps_.size() && steps_[next_].screen == front) {
            // The index moves on before the action is called. The step counts as taken even if a
            // failed ASSERT leaves the action early, and finishedSteps is already true while the
            // last action runs.
            steps_[next_++].action();
            return;
        }
        // Reached on frames without a step. Past the limit each such frame closes one layer, so a
        // stuck flow is left screen by screen until the frame loop ends.
        if (frames > kFrameLimit)
            walkOut(front);
    }

    // The order of the checks matters: a modal dialog lies over the play screen, which stays in
    // the list of children below it. Asking the children first would report the play screen while
    // the leave question is up.
    std::string screenInFront() const
    {
        if (auto* dialog = dynamic_cast<IniBasedDialog*>(ui_.topModal()))
            return dialog->sectionName;
        // Guards back() below: with no modal dialog and no child, as when the last screen has
        // closed, there is nothing to ask and the answer is "none".
        if (ui_.children.empty())
            return "none";
        if (dynamic_cast<SplashPicture*>(ui_.children.back()))
            return kSplash;
        if (dynamic_cast<GameDialog*>(ui_.children.back()))
            return kPlayScreen;
        // A screen that is neither a modal dialog nor one of the two types above answers with its
        // own name.
        return ui_.children.back()->name;
    }

    // True means each step was started, not that its effect was seen. With an empty list it is
    // true from the beginning.
    bool finishedSteps() const { return next_ == steps_.size(); }

    int frames = 0;
    /// The screens in front, in order.
    std::string trace;
    /// Run after every frame before the step, with the screen in front.
    std::function<void(const std::string&)> everyFrame;
    // Set once the script had to walk out. runFlow and showRules fail the test on it, so a hang is
    // reported as a failure with a way out and not as a run that never ends.
    bool timedOut = false;

private:
    // Closes one layer per call. A play screen can't be closed directly: it gets the player's own
    // input for leaving, brings up the leave question, and the next call ends that question.
    void walkOut(const std::string& front)
    {
        timedOut = true;
        // The quit and leave questions are ended with 1, so that the walk goes on outwards; a
        // refusal would return to the screen below and the walk would circle. All other modal
        // dialogs are ended with -1.
        if (DialogBox* top = ui_.topModal())
            top->endModal(front == "dlg_AreYouSure" || front == "dlg_LeaveGame" ? 1 : -1);
        else if (auto* play = dynamic_cast<GameDialog*>(ui_.children.back()))
            clickQuit(*play);
        else if (dynamic_cast<JigsawGameDialog*>(ui_.children.back()))
            for (int down = 1; down >= 0; --down) {
                // The event is zeroed for each half of the key press, so fields that aren't set
                // here, such as the modifiers, hold no leftovers. The loop counts 1 then 0: down
                // first, then up.
                SDL_Event event = {};
                event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
                event.key.keysym.sym = SDLK_ESCAPE;
                SDL_PushEvent(&event);
            }
    }
    static void clickQuit(GameDialog& play)
    {
        // Aims at the middle of the Quit control where it now lies, so the click keeps working
        // when the layout moves. The click goes through the event queue and takes effect in a
        // later frame.
        const Rect at = play.controlsByName[GameDialog::kQuitName]->getAbsoluteRect();
        SDL_Event event = {};
        for (int down = 1; down >= 0; --down) {
            event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.button = SDL_BUTTON_LEFT;
            // SDL's button events carry unsigned 16-bit coordinates, hence the casts. A control at
            // x 100 with a width of 60 is clicked at 130.
            event.button.x = static_cast<Uint16>(at.x + at.w / 2);
            event.button.y = static_cast<Uint16>(at.y + at.h / 2);
            SDL_PushEvent(&event);
        }
    }

    UISystem& ui_;
    std::vector<Step> steps_;
    // Index of the step being waited for. It only grows, so a script can't go back to an earlier
    // step when a screen comes up a second time.
    std::size_t next_ = 0;
    // The name noted last. It starts empty, so the first frame's screen begins the trace.
    std::string last_;
};

/// The flow the running test walks through.
ScreenFlow*& currentFlow()
{
    // A reference to this static is returned so that a test can assign to it. The pointer owns
    // nothing: the fixture's flow_ does, and it must be set to null when that flow goes.
    static ScreenFlow* flow = nullptr;
    return flow;
}

FlowContext& screenFlow()
{
    // Needs a current flow, so the fixture or the test sets the pointer before any step runs. The
    // context can still be read after runFlow, since the flow is shut down there but not
    // destroyed.
    return currentFlow()->context();
}

template <class T>
T* finishedControl(const char* name)
{
    // Null when no finished screen exists. The callers use the result directly, so they must run
    // in a step that waits for "dlg_Finished".
    return screenFlow().finished ? screenFlow().finished->control<T>(name) : nullptr;
}

// Null until the fixture points it at its own millisecond clock. A test that moves time through
// this pointer and one that adds to now change the same clock.
std::uint32_t* FlowScript::gameClock = nullptr;

// The fixture owns the flow and the dialog helpers, and swaps the calendar for the driven one.
// Tests describe a player as a list of steps, hand it to runFlow, and afterwards look at the
// trace, the log, the files and the context.
class ScreenFlowTest : public GameDataFixture {
protected:
    void SetUp() override
    {
        // The picture packages are copied before the base set-up runs, so that they are in place
        // for all that follows it.
        copyPicturePackages();
        GameDataFixture::SetUp();
        // The helpers are registered by address before any flow is built. They are members of this
        // fixture, so TearDown has to take them back before the fixture is destroyed.
        registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, &browserHelper);
        registerDialogHelper(OnDeckFactoryHelper::kTypeName, &bucketHelper);
        DrivenCalendar::reads = 0;
        // Time moves by one second a read at first, so whatever waits on calendar seconds can come
        // to an end. Tests that check times stop it with stillClock as soon as the menu is in
        // front.
        DrivenCalendar::secondsPerRead = 1;
        zel::setCalendarSource(&DrivenCalendar::read);
        // Gives FlowScript the fixture's own clock, which it moves during the splash and its fade.
        // Without this the fade would not advance and the menu would stay covered.
        FlowScript::gameClock = &now;
    }

    void TearDown() override
    {
        // Screens are closed first because they work with the flow's context; destroying the flow
        // under open screens would leave them with a dead reference. The rest undoes SetUp, and
        // the base fixture is torn down last.
        ui().screens.closeAll();
        // Cleared before the flow is destroyed, so the pointer never refers to a flow that is
        // gone, and the next test starts without one.
        currentFlow() = nullptr;
        flow_.reset();
        // Puts the calendar source back, so the driven clock doesn't reach into tests of other
        // fixtures.
        zel::setCalendarSource(nullptr);
        registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, nullptr);
        registerDialogHelper(OnDeckFactoryHelper::kTypeName, nullptr);
        GameDataFixture::TearDown();
    }

    /// Runs the whole flow under the script; the calendar stands still once
    /// the splash has gone.
    void runFlow(FlowScript& script)
    {
        // A raw pointer to a script on the test's stack. It is taken back below once the run is
        // over; a frame drawn later would otherwise call into a script that no longer exists.
        game->drawListener = &script;
        flow_ = std::make_unique<ScreenFlow>(game, uiContext());
        // Set before start, because the first steps run inside the frame loop and reach the menu
        // and the records through screenFlow().
        currentFlow() = flow_.get();
        flow_->start();
        // Blocks until the flow has no more screens or a stop is asked for. All steps of the
        // script run inside this call.
        game->run();
        // Shuts the flow down but keeps the object in flow_, so a test can check what the context
        // released and what it kept.
        flow_->shutDown();
        game->drawListener = nullptr;
        // Two different failures: a flow that would not end had to be walked out of, or the flow
        // ended before the script was through. The trace is printed with both, as its last name
        // tells where things stopped.
        EXPECT_FALSE(script.timedOut) << script.trace;
        EXPECT_TRUE(script.finishedSteps()) << script.trace;
    }

    static IniBasedDialog& front()
    {
        // For steps that wait for a modal dialog. The play screens are no modal dialogs but
        // children of the UI, so steps on them fetch the last child instead.
        auto* dialog = dynamic_cast<IniBasedDialog*>(ui().topModal());
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }

    static Step click(const std::string& screen, const std::string& control)
    {
        // The control's name is captured by value, since the step runs long after this call has
        // returned. The dialog is looked up when the step runs, because it may not exist while the
        // script is being built.
        return {screen, [control] { clickOn(front(), control); }};
    }

    static Step stillClock(const std::string& screen)
    {
        // A step of its own, so it takes up one frame of that screen. After it, calendar time
        // passes only where a test adds to DrivenCalendar::now.
        return {screen, [] { DrivenCalendar::secondsPerRead = 0; }};
    }

    /// Clicks the main menu's first thumbnail cell.
    static void clickFirstPicture() { clickCell(0); }

    /// Frames on the screen without input.
    static std::vector<Step> waitFrames(const std::string& screen, int count)
    {
        // Empty steps serve as a wait because one step at most runs per frame: a count of 14 lets
        // 14 frames be drawn. It waits for frames and not for time, so the clock has to be moved
        // elsewhere if something depends on it.
        return std::vector<Step>(static_cast<std::size_t>(count), Step{screen, [] {}});
    }

    /// Clicks the entry of the main menu's package list.
    static Step clickPackage(const std::string& entry)
    {
        return {"dlg_MainMenu", [entry] {
                    List& list = *screenFlow().mainMenu->packageList;
                    // The row is searched by its text when the step runs, so the test doesn't
                    // depend on how many packages there are or how they are sorted.
                    const auto found = std::find_if(list.items.begin(), list.items.end(),
                                                    [&](const List::Item& item) { return item.text == entry; });
                    // An ASSERT in a lambda leaves just that lambda. The test is marked as failed,
                    // but the script goes on with its next step.
                    ASSERT_NE(found, list.items.end()) << entry;
                    const int row = static_cast<int>(found - list.items.begin());
                    const int height = list.getFont().get()->getHeight();
                    const Rect at = list.getAbsoluteRect();
                    // Aims at the middle of the row. With a margin of 4 and rows 18 high, row 2 is
                    // clicked 4 + 36 + 9 = 49 units below the list's top. No scroll position
                    // enters the sum, so the entry has to be in view in an unscrolled list.
                    pushClick(at.x + 20, at.y + list.margin + row * height + height / 2);
                }};
    }

    /// Clicks the middle of the browser's hit cell on the page in view.
    static void clickCell(int cell)
    {
        PictureBrowser& browser = *screenFlow().mainMenu->browser;
        const Rect at = browser.getAbsoluteRect();
        // Hit cells divide the whole rectangle, margins included, unlike the drawn cells in
        // firstThumbnail. The middle of a hit cell still falls well inside the matching thumbnail.
        const int w = at.w / browser.columns();
        const int h = at.h / browser.rows();
        // Cells count row by row. With 4 columns, cell 5 is column 1 of row 1. The number is a
        // place on the page in view and not an index into the browser's names; the two agree on
        // the first page.
        pushClick(at.x + (cell % browser.columns()) * w + w / 2, at.y + (cell / browser.columns()) * h + h / 2);
    }

    /// The colour at (x, y), in the texture's own logical units, of a
    /// texture of the display, as 0xRRGGBB.
    static std::uint32_t textureColourAt(int texture, int x, int y)
    {
        const TextureInfo* info = SDLDisplay::findTexture(texture);
        // A texture may hold more pixels than logical units. At a density of 2 the point (200,
        // 150) is read from pixel (400, 300), so tests can name points in logical units whatever
        // the display's scale.
        const double density = Display::current ? Display::current->textureDensity(texture) : 1.0;
        // The value for an unknown texture has bits above the 24 of a colour, so an equality check
        // against a real colour fails. nearColour ignores those bits and should be given textures
        // that exist.
        return info ? colourAt(info->surface, static_cast<int>(x * density), static_cast<int>(y * density))
                    : 0xdeadbeef;
    }

    static bool nearColour(std::uint32_t a, std::uint32_t b, int tolerance = 16)
    {
        // Each channel is compared by itself and the limit is included: 0x102030 and 0x202030
        // differ by 16 in red and still match by default, 0x212030 does not. The casts to int keep
        // the difference from wrapping as unsigned.
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > tolerance)
                return false;
        return true;
    }

    static void writePhoto(const std::string& path, int w, int h, Uint32 background, Uint32 centre)
    {
        // Both colours are in the packed form of rgba(), with the alpha in the low byte. A colour
        // kept as 0xRRGGBB has to go through rgbaFromRgb first.
        writeFile(path, photoFile(path, w, h, background, centre));
    }

    // Registered by address in SetUp and unregistered in TearDown. It must not move or be
    // destroyed between the two.
    PictureBrowserFactoryHelper browserHelper;
    OnDeckFactoryHelper bucketHelper;
    // Owns the flow under test. runFlow replaces it on each call, and TearDown destroys it after
    // the screens have closed.
    std::unique_ptr<ScreenFlow> flow_;
};

TEST_F(ScreenFlowTest, MenusOpenAndCloseAndOnlyAConfirmedQuitEndsTheFlow)
{
    // Starts as false, so a splash step that never ran fails the check as well as one that found
    // the menu already built.
    bool splashFirst = false;
    // The whole tour in order: options and credits are each opened and closed, then Quit is
    // refused once and accepted once. If the refusal ended the flow, the last steps would be left
    // over and runFlow would report it.
    FlowScript script(ui(), {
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
    // After the shutdown the context is still there to be read. It has let go of the menu, the
    // finished screen, the dialogs and the music, and keeps the quit confirmation and the rules.
    const FlowContext& flow = screenFlow();
    EXPECT_EQ(flow.mainMenu, nullptr);
    EXPECT_EQ(flow.finished, nullptr);
    EXPECT_EQ(flow.dialogs, nullptr);
    // Screens, children and modal dialogs are three separate lists. All of them must be empty, or
    // something of the flow would stay in the UI after its end.
    EXPECT_TRUE(ui().screens.empty());
    EXPECT_EQ(flow.titleMusic, nullptr);
    EXPECT_NE(flow.quitConfirmation, nullptr) << "the confirmation lives on";
    EXPECT_NE(flow.rules, nullptr);
    EXPECT_TRUE(ui().children.empty());
    EXPECT_TRUE(ui().modals().empty());
    EXPECT_FALSE(std::filesystem::exists("options.ini")) << "Cancel writes nothing";
}

/// The menus with the keys alone: Tab walks the main menu to Credits, Enter
/// opens them and Escape closes them; Escape asks to quit, Escape answers
/// no, and Enter, the second time, yes.
TEST_F(ScreenFlowTest, TheMenusWorkWithTheKeysAlone)
{
    auto press = [](std::initializer_list<SDLKey> pressed) {
        // The keys are copied into a vector that the step owns. An initializer_list only refers to
        // its elements, and those are gone by the time the step runs.
        return [keys = std::vector<SDLKey>(pressed)] {
            for (SDLKey key : keys)
                pushKey(true, key);
        };
    };
    std::string focusedInMenu;
    // All four Tabs are queued in one step, and the focus is read in the next, once they have been
    // handled. Each key is pushed as a press without a release, which is enough for the menus to
    // act on.
    FlowScript script(ui(), {
        stillClock("dlg_MainMenu"),
        {"dlg_MainMenu", press({SDLK_TAB, SDLK_TAB, SDLK_TAB, SDLK_TAB})},
        {"dlg_MainMenu", [&] {
             // Nothing may have the focus, so the null case becomes the text "none" and shows up
             // in the comparison instead of crashing the step.
             UIThing* focused = ui().focusHandler.focusedWidget();
             focusedInMenu = focused ? focused->name : "none";
             pushKey(true, SDLK_RETURN);
         }},
        {"dlg_Credits", press({SDLK_ESCAPE})},
        {"dlg_MainMenu", press({SDLK_ESCAPE})},
        {"dlg_AreYouSure", press({SDLK_ESCAPE})},
        {"dlg_MainMenu", press({SDLK_ESCAPE})},
        {"dlg_AreYouSure", press({SDLK_RETURN})},
    });
    runFlow(script);
    // The fourth stop of the Tab key has to be Credits. The test fails here when the focus order
    // changes, even if Enter would still open some dialog.
    EXPECT_EQ(focusedInMenu, "btn_MainMenu_Credits") << "the list, the browser, Quit, Credits";
    EXPECT_EQ(script.trace, "splash dlg_MainMenu dlg_Credits dlg_MainMenu dlg_AreYouSure dlg_MainMenu "
                            "dlg_AreYouSure");
}

/// The player's own way through the menu: Credits clicked and closed with
/// Enter, Options clicked and closed with Escape. Only the focused button
/// shows the focus frame, and no button keeps its hover colour below the
/// options panel.
TEST_F(ScreenFlowTest, AfterCreditsAndOptionsOnlyTheFocusedButtonShowsTheFocus)
{
    // Fetched through the context on each call, because the menu doesn't exist yet while the
    // script is being built.
    const auto menu = [] { return static_cast<IniBasedDialog*>(screenFlow().mainMenu.get()); };
    const auto drawn = [this, menu](const std::string& name) {
        // Collects the pixels of the control's rectangle from the frame drawn last into one
        // string. Two states look the same exactly when the strings are equal, so a frame, a hover
        // colour or a pressed look all count as a difference.
        const Rect at = control(*menu(), name)->getAbsoluteRect();
        std::string pixels;
        for (int y = at.y; y < at.y + at.h; ++y)
            for (int x = at.x; x < at.x + at.w; ++x)
                pixels += std::to_string(frameAt(x, y)) + ",";
        return pixels;
    };
    const auto pointAt = [menu](const std::string& name) {
        const Rect at = control(*menu(), name)->getAbsoluteRect();
        // Moves the pointer to the middle of the button. The hover colour shows in a later frame,
        // which is why an empty step follows each use that is looked at.
        warpPointer(at.x + at.w / 2, at.y + at.h / 2);
    };
    // A full key press, down and up, wrapped as a step. Calling the result at once, as the options
    // step does, presses the key from within another step.
    const auto key = [](SDLKey which) {
        return [which] {
            pushKey(true, which);
            pushKey(false, which);
        };
    };
    const char* const credits = "btn_MainMenu_Credits";
    const char* const options = "btn_MainMenu_Options";
    std::string creditsAtRest, optionsAtRest, creditsWhileOpen, optionsWhileOpen, creditsAfter, optionsAfter;
    std::string focusedAfter;
    // The pointer is first parked at (600, 20), away from the two buttons, and a frame is left for
    // it, so the pictures at rest contain no hover. The same parking is repeated at the end, which
    // makes the pictures before and after comparable.
    FlowScript script(ui(), {
        stillClock("dlg_MainMenu"),
        {"dlg_MainMenu", [] { warpPointer(600, 20); }},
        {"dlg_MainMenu", [] {}},
        {"dlg_MainMenu", [&] {
             creditsAtRest = drawn(credits);
             optionsAtRest = drawn(options);
             pointAt(credits);
         }},
        {"dlg_MainMenu", [] {}},
        click("dlg_MainMenu", credits),
        {"dlg_Credits", key(SDLK_RETURN)},
        {"dlg_MainMenu", [&] { pointAt(options); }},
        {"dlg_MainMenu", [] {}},
        click("dlg_MainMenu", options),
        {"dlg_Options", [] {}},
        {"dlg_Options", [] {}},
        {"dlg_Options", [&] {
             // Taken while the options panel is open and after two empty steps, so the buttons
             // below it have been repainted. Escape goes out in the same step, after the pixels
             // have been read.
             creditsWhileOpen = drawn(credits);
             optionsWhileOpen = drawn(options);
             key(SDLK_ESCAPE)();
         }},
        // Back in the menu, the pointer moved off the buttons: what stays
        // is the focus alone.
        {"dlg_MainMenu", [] { warpPointer(600, 20); }},
        {"dlg_MainMenu", [] {}},
        {"dlg_MainMenu", [&] {
             creditsAfter = drawn(credits);
             optionsAfter = drawn(options);
             UIThing* focused = ui().focusHandler.focusedWidget();
             focusedAfter = focused ? focused->name : "none";
         }},
        click("dlg_MainMenu", "btn_MainMenu_Quit"),
        {"dlg_AreYouSure", key(SDLK_RETURN)},
    });
    runFlow(script);
    // Two empty strings would compare as equal, so this makes sure that pixels were really read
    // before the comparisons below mean anything.
    ASSERT_FALSE(creditsAtRest.empty());
    EXPECT_EQ(script.trace, "splash dlg_MainMenu dlg_Credits dlg_MainMenu dlg_Options dlg_MainMenu dlg_AreYouSure");
    // Compared as a whole; the pixel strings are too long to print.
    EXPECT_TRUE(creditsWhileOpen == creditsAtRest) << "Credits shows neither hover nor focus below the options";
    EXPECT_TRUE(optionsWhileOpen != optionsAtRest)
        << "Options, pointed at and clicked last, looks below the options as when they opened";
    EXPECT_NE(focusedAfter, credits);
    EXPECT_TRUE(creditsAfter == creditsAtRest) << "Credits shows no focus frame after Escape";
    // Both sides are yes-or-no values: the button looks changed if and only if it has the focus. A
    // frame without the focus fails, and so does the focus without a frame.
    EXPECT_EQ(optionsAfter != optionsAtRest, focusedAfter == options)
        << "Options shows the focus frame exactly when it has the focus (" << focusedAfter << ")";
}

TEST_F(ScreenFlowTest, QuittingInFullScreenKeepsTheLastFrameUntilTheDisplayCloses)
{
    // An ASSERT, since the test says nothing if the display can't leave the window in the first
    // place.
    ASSERT_TRUE(display->setWindowed(false));
    ASSERT_FALSE(display->isWindowed());
    FlowScript script(ui(), {
        stillClock("dlg_MainMenu"),
        click("dlg_MainMenu", "btn_MainMenu_Quit"),
        click("dlg_AreYouSure", "btn_AreYouSure_Yes"),
    });
    runFlow(script);
    // No switch back to a window, whose new screen would be black: the
    // display stays as it is and shows the menu until it closes.
    EXPECT_FALSE(display->isWindowed());
    // Samples every eighth unit in both directions: 60 rows of 80 points, 4800 in all. More than
    // half of them must not be black. A freshly opened window would give 0.
    int lit = 0;
    for (int y = 0; y < 480; y += 8)
        for (int x = 0; x < 640; x += 8)
            lit += frameAt(x, y) != 0;
    EXPECT_GT(lit, 80 * 60 / 2) << "the last frame is still on the screen";
}

/// The splash is the first screen: one frame shows it, the screens are
/// loaded under it, and in the next frame the main menu runs under the
/// splash, which fades out over SplashFade::kFadeMs.
TEST_F(ScreenFlowTest, TheSplashShowsFirstLoadsUnderItAndFadesOutOverTheRunningMenu)
{
    // This test calls update itself instead of using runFlow, because it has to look at the state
    // between single frames. Flips are counted relative to this value, as the display may have
    // presented frames earlier.
    const int flipsBefore = display->flips;
    flow_ = std::make_unique<ScreenFlow>(game, uiContext());
    currentFlow() = flow_.get();
    flow_->start();
    // start leaves the splash as a request. Applying it here puts the splash on the stack without
    // drawing, so the state before the first frame can be checked.
    ui().screens.applyRequests();
    // Building the menu earlier would delay the first picture the player sees; at this point only
    // the splash picture is in the UI.
    EXPECT_EQ(screenFlow().mainMenu, nullptr);
    ASSERT_EQ(ui().children.size(), 1u);
    auto* splash = dynamic_cast<SplashPicture*>(ui().children.back());
    ASSERT_NE(splash, nullptr);
    // A point of the splash where the menu below looks different.
    const int x = 320, y = 240;
    // The expected colour comes from the splash's own texture and not from a number in the test.
    // The same x and y serve for the screen, as the splash is expected to fill it from the
    // top-left corner.
    const std::uint32_t splashColour = textureColourAt(splash->texture, x, y);
    // One update draws the splash and then loads the screens. That order is what the next lines
    // check: one flip, the splash's colour on the screen, and the menu in place afterwards.
    game->update();
    EXPECT_EQ(display->flips, flipsBefore + 1) << "one frame shows the splash";
    EXPECT_EQ(frameAt(x, y), splashColour) << "the splash picture is on the screen";
    ASSERT_NE(screenFlow().mainMenu, nullptr) << "loaded right after the frame that showed the splash";
    MainMenuDlg& menu = *screenFlow().mainMenu;
    EXPECT_EQ(ui().topModal(), &menu) << "the menu runs right after";
    EXPECT_EQ(ui().children.front(), &menu) << "the splash screen is gone";

    // The game's clock has not moved since the menu came up, so this frame shows the fade at its
    // very start.
    game->update();
    EXPECT_TRUE(menu.covered());
    EXPECT_EQ(frameAt(x, y), splashColour) << "the splash starts opaque over the menu";

    // The driven clock jumps half the fade at once. The opacity follows from the time passed and
    // not from the number of frames, so one frame is enough to see the middle.
    now += SplashFade::kFadeMs / 2;
    game->update();
    const std::uint32_t halfway = frameAt(x, y);
    EXPECT_NE(halfway, splashColour) << "half faded";

    // The second half completes the fade time. This update uncovers the menu, and the one after it
    // gives a frame of the menu alone, which is where the menu's colour is read.
    now += SplashFade::kFadeMs / 2;
    game->update();
    EXPECT_FALSE(menu.covered()) << "faded out";
    game->update();
    const std::uint32_t menuColour = frameAt(x, y);
    EXPECT_NE(menuColour, splashColour);
    EXPECT_NE(menuColour, halfway);
    // Half way the splash and the menu are mixed about half and half.
    for (int shift : {0, 8, 16}) {
        // The shift binds tighter than the mask, so each expression takes one channel. A splash
        // value of 200 over a menu value of 100 should give about 150 half way, with 24 either way
        // allowed for the steps of the fade and for rounding.
        const int s = static_cast<int>(splashColour >> shift & 0xff), m = static_cast<int>(menuColour >> shift & 0xff);
        const int h = static_cast<int>(halfway >> shift & 0xff);
        EXPECT_NEAR(h, (s + m) / 2, 24) << "channel at bit " << shift;
    }
    // runFlow isn't used here, so the test has to shut the flow down itself.
    flow_->shutDown();
    EXPECT_TRUE(ui().screens.empty());
}

TEST_F(ScreenFlowTest, TheFadeSpansItsTimeInSteps)
{
    struct Case {
        std::uint32_t elapsed;
        int opacity;
    };
    // The values fix the edges of the fade: fully opaque at 0 alone, already 11 lower after one
    // millisecond, clear one millisecond before the end. The last case lies far past the end and
    // has to stay 0 and not wrap round.
    const Case cases[] = {{0, 255}, {1, 244}, {SplashFade::kFadeMs / 2, 127}, {SplashFade::kFadeMs - 1, 0},
                          {SplashFade::kFadeMs, 0}, {SplashFade::kFadeMs * 10, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(SplashFade::opacityAfter(c.elapsed), c.opacity) << c.elapsed;
}

/// Any key or click while the splash fades ends it at once and acts on the
/// menu under it: Escape asks to quit, a click on Credits shows them.
TEST_F(ScreenFlowTest, AKeyOrAClickDuringTheFadeEndsItAndReachesTheMenu)
{
    struct Case {
        const char* what;
        // The input is kept as a function because it needs the menu, and that doesn't exist until
        // the case has its own flow running.
        std::function<void()> input;
        const char* shown;
    };
    const Case cases[] = {
        {"Escape", [] { pushKey(true, SDLK_ESCAPE); pushKey(false, SDLK_ESCAPE); }, "dlg_AreYouSure"},
        {"a click on Credits",
         [this] { clickOn(*screenFlow().mainMenu, MainMenuDlg::kCreditsName); }, "dlg_Credits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh flow, since the first one ends its own fade and leaves a dialog
        // open.
        flow_ = std::make_unique<ScreenFlow>(game, uiContext());
        currentFlow() = flow_.get();
        flow_->start();
        ui().screens.applyRequests();
        // The first update shows the splash and loads the menu, the second runs the menu with the
        // splash over it. The check below confirms that the fade is still on when the input comes.
        game->update();
        game->update();
        ASSERT_NE(screenFlow().mainMenu, nullptr);
        MainMenuDlg& menu = *screenFlow().mainMenu;
        ASSERT_TRUE(menu.covered());
        c.input();
        // This update takes the input and ends the splash. The next one lets the dialog come up,
        // so both effects are seen from a single input.
        game->update();
        EXPECT_FALSE(menu.covered()) << "the input ended the splash";
        game->update();
        auto* shown = dynamic_cast<IniBasedDialog*>(ui().topModal());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->sectionName, c.shown) << "and reached the menu";
        // Shut down and destroyed before the next round builds its flow, so two flows never share
        // the UI.
        flow_->shutDown();
        flow_.reset();
        currentFlow() = nullptr;
    }
}

TEST_F(ScreenFlowTest, TitleMusicPlaysUntilStopped)
{
    flow_ = std::make_unique<ScreenFlow>(game, uiContext());
    currentFlow() = flow_.get();
    // The context is asked directly, without starting any screen, so nothing but this call can
    // have started the music.
    screenFlow().startTitleMusic();
    ASSERT_NE(screenFlow().titleMusic, nullptr);
    // Checked apart from the line above: a track object may exist although its file did not load,
    // and then the mixer would have nothing to play.
    ASSERT_NE(screenFlow().titleMusic->music(), nullptr) << "the title track loads";
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    // Dropping the track must also silence the mixer. The two checks that follow cover the object
    // and the sound separately.
    screenFlow().stopTitleMusic();
    EXPECT_EQ(screenFlow().titleMusic, nullptr);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

// For tests of single screens: the flow's context is opened, but the flow isn't started, so there
// is neither a splash nor a main menu to walk through.
class OpenScreensTest : public ScreenFlowTest {
protected:
    void SetUp() override
    {
        ScreenFlowTest::SetUp();
        flow_ = std::make_unique<ScreenFlow>(game, uiContext());
        currentFlow() = flow_.get();
        // Loads the dialogs that the screens use, such as the rules. It has to come after the base
        // set-up, which registers the helpers those dialogs need.
        screenFlow().open();
    }
    void TearDown() override
    {
        // A test that left early through an ASSERT may still have its script installed. Clearing
        // the pointer first keeps the teardown from calling into a script that is gone.
        game->drawListener = nullptr;
        ui().screens.closeAll();
        // Closed after the screens, which use the context's dialogs, and before the base teardown,
        // which destroys the flow itself.
        screenFlow().close();
        ScreenFlowTest::TearDown();
    }

    /// Runs screen in the frame loop until the stack is empty again.
    void runScreen(std::unique_ptr<Screen> screen)
    {
        // The stack takes over the screen and destroys it when it closes. The test must not keep a
        // pointer to it beyond the run.
        ui().screens.push(std::move(screen));
        game->run();
    }

    /// Shows the rules of the mode, if wanted, with a script that checks the
    /// toggle or not and then closes them; the screens that came up.
    std::string showRules(int modeId, bool checkDontShow)
    {
        // The steps are built the same way whether or not the rules are wanted. Unwanted rules run
        // no frame, so the trace stays empty, and that empty string is what the callers check for.
        std::vector<Step> steps;
        // The toggle is clicked before OK, since OK closes the dialog and the choice has to stand
        // by then.
        if (checkDontShow)
            steps.push_back(click("dlg_Rules", "tgl_Rules_DontShow"));
        steps.push_back(click("dlg_Rules", "btn_Rules_Ok"));
        FlowScript script(ui(), steps);
        game->drawListener = &script;
        // Asks the same question as the flow before it shows the rules. The completion is empty
        // because nothing follows the rules in these tests.
        if (RulesScreen::wanted(modeId))
            runScreen(std::make_unique<RulesScreen>(screenFlow(), modeId, DialogScreen::Completion()));
        game->drawListener = nullptr;
        EXPECT_FALSE(script.timedOut);
        return script.trace;
    }

    int backgroundTexture(const char* skin)
    {
        // A texture handle, to be compared with the handle of a dialog's background. Equal handles
        // mean the dialog shows exactly this skin.
        return assets->getSkin(skin).currentTexture();
    }
};

TEST_F(OpenScreensTest, ShownPerModeUntilSwitchedOffAndSwitchingOffIsSavedAtOnce)
{
    // The file starts with a foreign section and one of the two switches, so the test can show
    // that a later save keeps both.
    writeFile("options.ini", "[Sound]\nFXVolume=32\n\n[ShowRules]\nDontShowSwap=1\n");

    EXPECT_EQ(showRules(101, false), "") << "the swap rules are switched off";

    auto* toggle = static_cast<ToggleButton*>(control(*screenFlow().rules, "tgl_Rules_DontShow"));
    // Checks the toggle by hand before the dialog is shown, to prove that a showing resets it.
    // Without a reset, closing with OK would switch off rules the player never meant to lose.
    toggle->setChecked(true);
    EXPECT_EQ(showRules(100, false), "dlg_Rules");
    EXPECT_EQ(screenFlow().rules->background.currentTexture(), backgroundTexture("skn_dlg_Rules_Place"));
    EXPECT_FALSE(toggle->checked) << "every showing starts unchecked";
    // Compared as text and not by key, so a rewrite that merely changed the layout of the file
    // would be noticed too.
    EXPECT_EQ(readFile("options.ini"), "[Sound]\nFXVolume=32\n\n[ShowRules]\nDontShowSwap=1\n")
        << "closing unchecked writes nothing";

    EXPECT_EQ(showRules(100, true), "dlg_Rules");
    // Read afresh from the disk, so the check doesn't depend on what the running game remembers.
    IniFile written("options.ini");
    written.load();
    EXPECT_EQ(written.section("ShowRules").value("DontShowPlace"), "1");
    EXPECT_EQ(written.section("ShowRules").value("DontShowSwap"), "1");
    EXPECT_EQ(written.getInt("Sound", "FXVolume"), 32) << "other keys survive";

    EXPECT_EQ(showRules(100, false), "") << "the place rules are switched off now";
}

TEST_F(OpenScreensTest, SwitchedOffInAFreshFolderTheRulesWriteThePlayersOneOptionsFile)
{
    EXPECT_EQ(showRules(101, true), "dlg_Rules");
    std::vector<std::string> written;
    // Collects the ini files of the working folder. Comparing the whole list shows that the
    // expected file is there and also that no second one was written beside it.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().extension() == ".ini")
            written.push_back(entry.path().filename().string());
    EXPECT_EQ(written, std::vector<std::string>{"options.ini"});
    IniFile options("options.ini");
    options.load();
    EXPECT_EQ(options.section("ShowRules").value("DontShowSwap"), "1");
    // The player touched only the rules. That the volume is in the file shows that a first save
    // writes the settings the game was running with and not just the one changed key.
    EXPECT_EQ(options.getInt("Sound", "MusicVolume"), 64) << "the shipped defaults the game ran with";

    IniFile optionsDialogFile = loadOptions();
    EXPECT_EQ(optionsDialogFile.fileName(), "options.ini") << "the options dialog's file is the same";
}

TEST_F(OpenScreensTest, AnyModeButPlaceShowsTheSwapRules)
{
    // A mode number that is neither 100 nor 101 gets the swap rules, as the background shows.
    // Closing them unchecked leaves no options file behind.
    EXPECT_EQ(showRules(-1, false), "dlg_Rules");
    EXPECT_EQ(screenFlow().rules->background.currentTexture(), backgroundTexture("skn_dlg_Rules_Swap"));
    EXPECT_FALSE(std::filesystem::exists("options.ini"));
}

TEST_F(OpenScreensTest, APictureThatCannotBePreparedIsLoggedAndSaysWhyUntilOk)
{
    std::string message;
    // A single step reads the message and then presses OK. If a preview came up first, the step
    // would wait in vain and the trace would name the screen that got in the way.
    FlowScript script(ui(), {{"dlg_CannotOpen", [&] {
                                   message = control(front(), "lbl_CannotOpen_Message")->getText();
                                   clickOn(front(), "btn_CannotOpen_Ok");
                               }}});
    game->drawListener = &script;
    // The name points to no package and no file. The preview screen is pushed just as it would be
    // for a good picture, so the failure is met on the normal path.
    runScreen(std::make_unique<PreviewScreen>(screenFlow(), "Nowhere\\missing.png"));
    game->drawListener = nullptr;
    EXPECT_FALSE(script.timedOut);
    EXPECT_EQ(script.trace, "dlg_CannotOpen") << "neither preview nor game";
    EXPECT_EQ(message, "This picture cannot be opened: the file is missing.");
    EXPECT_TRUE(ui().modals().empty());
    const std::string log = logText();
    // The exact line with its line end is searched for: the attempt is logged before the error,
    // under the name as it was given, backslash included.
    EXPECT_NE(log.find("Inform: picture is: Nowhere\\missing.png\n"), std::string::npos) << log;
    EXPECT_NE(log.find("*Error: The picture Nowhere\\missing.png could not be prepared: bad picture\n"),
              std::string::npos)
        << log;
}

/// The first picture of the first package, through the preview, the rules
/// and a place game solved with hints, to the finished screen and back.
/// The menu stays on view below the options, credits and quit question as
/// it was, thumbnails included; a picture chosen to play releases them.
TEST_F(ScreenFlowTest, TheMenuKeepsItsThumbnailsBelowItsDialogsAndReleasesThemForAGame)
{
    // Counts over all items of the browser and not just the page in view, so a thumbnail left
    // behind on another page would be found as well.
    const auto thumbnails = [] {
        int count = 0;
        for (const BrowserItem* item : screenFlow().mainMenu->browser->items)
            count += item->hasThumbnail() ? 1 : 0;
        return count;
    };
    // The start value of -1 is no possible count. The check that loaded is above 0 then keeps the
    // equal counts below from passing when nothing was read.
    int loaded = -1, belowOptions = -1, belowCredits = -1, inPreview = -1;
    std::vector<Step> steps{stillClock("dlg_MainMenu")};
    // The thumbnails are made on think ticks, which the clock brings.
    for (int frame = 0; frame < 60; ++frame)
        steps.push_back({"dlg_MainMenu", [] { *FlowScript::gameClock += 50; }});
    // By now the 60 steps have moved the game's clock by 60 x 50 = 3000 ms. The count is taken
    // before the click on Options, as the number the later counts are held against.
    steps.push_back({"dlg_MainMenu", [&] {
                         loaded = thumbnails();
                         clickOn(front(), "btn_MainMenu_Options");
                     }});
    steps.push_back({"dlg_Options", [&] {
                         belowOptions = thumbnails();
                         clickOn(front(), "btn_Options_Cancel");
                     }});
    steps.push_back(click("dlg_MainMenu", "btn_MainMenu_Credits"));
    steps.push_back({"dlg_Credits", [&] {
                         belowCredits = thumbnails();
                         pushKey(true, SDLK_RETURN);
                         pushKey(false, SDLK_RETURN);
                     }});
    steps.push_back({"dlg_MainMenu", clickFirstPicture});
    // The thumbnails must be gone once the preview is up, and not just when the game starts. Going
    // back afterwards shows that the menu can be used again.
    steps.push_back({"dlg_Preview", [&] {
                         inPreview = thumbnails();
                         clickOn(front(), "btn_Preview_Back");
                     }});
    steps.push_back(click("dlg_MainMenu", "btn_MainMenu_Quit"));
    steps.push_back(click("dlg_AreYouSure", "btn_AreYouSure_Yes"));
    FlowScript script(ui(), steps);
    runFlow(script);
    EXPECT_EQ(script.trace, "splash dlg_MainMenu dlg_Options dlg_MainMenu dlg_Credits dlg_MainMenu dlg_Preview "
                            "dlg_MainMenu dlg_AreYouSure");
    EXPECT_GT(loaded, 0) << "the first page's thumbnails were made";
    EXPECT_EQ(belowOptions, loaded);
    EXPECT_EQ(belowCredits, loaded);
    EXPECT_EQ(inPreview, 0) << "the chosen picture's preview holds no thumbnails of the menu";
}

TEST_F(ScreenFlowTest, PlayingAPictureEndsOnTheFinishedScreenAndReturnsToTheMenu)
{
    std::string finishedTime, finishedMoves, finishedHints;
    // Texture handles start at 0 here, and a check further down demands that the picture's handle
    // isn't 0, so two values that were never read can't pass as equal.
    int finishedTexture = 0, pictureTexture = 0;
    int boardMoves = -1;
    std::string pageBefore, pageAfter;
    GameDialog* playing = nullptr;

    FlowScript script(ui(), {
        stillClock("dlg_MainMenu"),
        {"dlg_MainMenu",
         [&] {
             // Kept to show that the menu comes back with the same package selected after a whole
             // game.
             pageBefore = screenFlow().mainMenu->packageList->getSelectedText();
             PictureBrowser& browser = *screenFlow().mainMenu->browser;
             const Rect at = browser.getAbsoluteRect();
             pushClick(at.x + at.w / browser.columns() / 2, at.y + at.h / browser.rows() / 2);
         }},
        {"dlg_Preview", [&] {
             // The handle is read from the preview. Finding it again on the finished screen proves
             // that the prepared picture itself is shown there and not another one.
             pictureTexture = static_cast<Canvas*>(control(front(), "cvs_Preview_Picture"))->texture;
             clickOn(front(), "btn_Preview_Play");
         }},
        click("dlg_Rules", "tgl_Rules_DontShow"),
        click("dlg_Rules", "btn_Rules_Ok"),
        {kPlayScreen, [] { DrivenCalendar::now += 3725; }},
        {"dlg_Finished",
         [&] {
             finishedTexture = finishedControl<Canvas>("cvs_Finished_Pic")->texture;
             finishedTime = finishedControl<Label>("lbl_Finished_Time")->getText();
             finishedMoves = finishedControl<Label>("lbl_Finished_Moves")->getText();
             finishedHints = finishedControl<Label>("lbl_Finished_Hints")->getText();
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
        // The parameter hides the fixture's front(), so the lambda works with the name the script
        // found. Other screens are left alone, since they have neither a board nor a Hint button.
        if (front != kPlayScreen)
            return;
        playing = dynamic_cast<GameDialog*>(ui().children.back());
        // One millisecond more than the interval, so each frame is due for a think tick however
        // the comparison treats the exact limit.
        now += ZK_Game::kThinkInterval + 1;
        // Hints stop once the board is whole. The move count is read on each frame, so its last
        // value is that of the solved board.
        if (!playing->board()->isSolved())
            clickOn(*playing, GameDialog::kHintName);
        boardMoves = playing->board()->moves();
    };
    runFlow(script);

    EXPECT_EQ(script.trace, "splash dlg_MainMenu dlg_Preview dlg_Rules dlg_PlayScreen dlg_Finished "
                            "dlg_MainMenu dlg_AreYouSure");
    EXPECT_NE(pictureTexture, 0);
    EXPECT_EQ(finishedTexture, pictureTexture) << "the finished screen shows the picture";
    // The 3725 seconds added on the play screen are 1 hour, 2 minutes and 5 seconds. The calendar
    // stood still otherwise, so the time has to match to the second.
    EXPECT_EQ(finishedTime, "1:02:05");
    // One hint for each of the 48 pieces: the game was solved by hints alone.
    EXPECT_EQ(finishedHints, "48");
    EXPECT_EQ(finishedMoves, intToString(boardMoves));
    EXPECT_EQ(pageAfter, pageBefore) << "the menu keeps its package";
    EXPECT_NE(logText().find("Inform: picture is: "), std::string::npos);
    IniFile written("options.ini");
    written.load();
    // The toggle was checked and OK accepted it, so the choice has to be in the file by the end of
    // the flow.
    EXPECT_EQ(written.section("ShowRules").value("DontShowPlace"), "1");
}

/// The game's window losing the keyboard focus pauses the game on the play
/// screen the flow shows; the kept game has only the time played before.
TEST_F(ScreenFlowTest, TheWindowLosingTheFocusPausesTheGameOnThePlayScreen)
{
    // Switches the place rules off, so the play screen follows the preview directly and the script
    // needs no step for the rules.
    writeFile("options.ini", "[ShowRules]\nDontShowPlace=1\n");
    bool pausedAfter = false;
    int secondsAfter = -1;
    // Looks the play screen up on each call. It exists only while the game is on, so the script
    // must not keep the pointer over several screens.
    const auto playing = [] { return dynamic_cast<GameDialog*>(ui().children.back()); };
    FlowScript script(ui(), {
        stillClock("dlg_MainMenu"),
        {"dlg_MainMenu", clickFirstPicture},
        click("dlg_Preview", "btn_Preview_Play"),
        {kPlayScreen, [] {
             // Nine seconds pass before the focus is lost. SDL reports the loss as an active event
             // with a gain of 0, and the state tells which kinds of focus went.
             DrivenCalendar::now += 9;
             SDL_Event lost{};
             lost.type = SDL_ACTIVEEVENT;
             lost.active.gain = 0;
             lost.active.state = SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS;
             SDL_PushEvent(&lost);
         }},
        {kPlayScreen, [] {}},
        {kPlayScreen, [&] {
             // Forty more seconds pass before the time is read. A clock that ran on would show 49,
             // so the 9 expected below proves the pause.
             DrivenCalendar::now += 40;
             pausedAfter = playing()->isPaused();
             secondsAfter = playing()->elapsedSeconds();
             clickOn(*playing(), GameDialog::kQuitName);
         }},
        click("dlg_LeaveGame", "btn_LeaveGame_Yes"),
        click("dlg_MainMenu", "btn_MainMenu_Quit"),
        click("dlg_AreYouSure", "btn_AreYouSure_Yes"),
    });
    // Think ticks run on the driven clock, a tick a frame.
    script.everyFrame = [&](const std::string&) { now += ZK_Game::kThinkInterval + 1; };
    runFlow(script);
    EXPECT_TRUE(pausedAfter);
    EXPECT_EQ(secondsAfter, 9) << "the paused clock stood still";
}

/// Back from the preview: neither rules nor a game; quitting the game: no
/// finished screen.
TEST_F(ScreenFlowTest, BackFromThePreviewAndQuittingAGameReturnToTheMenu)
{
    writeFile("options.ini", "[ShowRules]\nDontShowPlace=1\n");
    std::string question;
    FlowScript script(ui(), {
        stillClock("dlg_MainMenu"),
        {"dlg_MainMenu", clickFirstPicture},
        click("dlg_Preview", "btn_Preview_Back"),
        {"dlg_MainMenu", clickFirstPicture},
        click("dlg_Preview", "btn_Preview_Play"),
        {kPlayScreen, [] { clickOn(*dynamic_cast<GameDialog*>(ui().children.back()),
                                   GameDialog::kQuitName); }},
        {"dlg_LeaveGame",
         [&question] {
             // The question and its consequence are two labels. They are joined with a space so
             // that one comparison covers the wording the player reads as a whole.
             IniBasedDialog& asking = front();
             question = control(asking, "lbl_LeaveGame_Question")->getText() + " " +
                        control(asking, "lbl_LeaveGame_Consequence")->getText();
             clickOn(asking, "btn_LeaveGame_Yes");
         }},
        click("dlg_MainMenu", "btn_MainMenu_Quit"),
        click("dlg_AreYouSure", "btn_AreYouSure_Yes"),
    });
    runFlow(script);
    // The first preview leads back to the menu without a game. After the second, no rules come up,
    // as they are switched off, and no finished screen follows the quit.
    EXPECT_EQ(script.trace, "splash dlg_MainMenu dlg_Preview dlg_MainMenu dlg_Preview dlg_PlayScreen "
                            "dlg_LeaveGame dlg_MainMenu dlg_AreYouSure");
    EXPECT_EQ(question, "Leave this game? Your progress on this picture is kept.")
        << "the play screen asks what quitting there does";
}

/// Three place games of the first picture, solved with hints: the first
/// writes the first record and hangs the place ribbon on the thumbnail, the
/// slower second beats nothing, the quicker third beats the best time.
TEST_F(ScreenFlowTest, FinishedGamesAreRecordedShownOnTheThumbnailAndABeatenTimeIsAnnounced)
{
    writeFile("options.ini", "[ShowRules]\nDontShowPlace=1\n");
    // Slow, slower and then quick: the order gives a first record, one that beats nothing and one
    // that beats the best time.
    const int secondsPerGame[] = {3725, 4000, 100};
    std::vector<bool> newBestShown, successSounding, goldShown;
    std::vector<std::string> bestTimes, bestMoves;
    std::vector<std::uint32_t> ribbonPixels;
    std::string pictureName, recordLine;
    int lastPlayed = -1;

    // Where the first thumbnail's place-mode ribbon hangs, and its gold.
    PictureBrowser* browser = nullptr;
    auto ribbonPixel = [&] {
        const zel::Point at = firstThumbnail(*browser);
        // A point of the ribbon: from the thumbnail's right edge 2 in, one ribbon pitch back and 3
        // into the ribbon, 5 units below the top. It moves with the constants of the browser, so a
        // new ribbon size needs no change here.
        return frameAt(at.x + PictureBrowser::kThumbnailWidth - 2 - PictureBrowser::kRibbonPitch + 3, at.y + 5);
    };
    // Hides the fixture's function of the same name, since it also notes the browser, the
    // picture's name and the ribbon's pixel before it clicks.
    auto clickFirstPicture = [&] {
        browser = screenFlow().mainMenu->browser;
        pictureName = browser->names.at(0);
        // Read on each visit to the menu: entry 0 is from before any game, 1 and 2 from after the
        // first and the second, and the closing step adds entry 3 after the third.
        ribbonPixels.push_back(ribbonPixel());
        const Rect at = browser->getAbsoluteRect();
        pushClick(at.x + at.w / browser->columns() / 2, at.y + at.h / browser->rows() / 2);
    };
    std::vector<Step> steps = {stillClock("dlg_MainMenu")};
    for (int played = 0; played < 3; ++played) {
        steps.push_back({"dlg_MainMenu", clickFirstPicture});
        steps.push_back(click("dlg_Preview", "btn_Preview_Play"));
        // The loop's counter is captured by value, because the loop is long over when the step
        // runs. The rest is captured by reference so that the results arrive in the test's
        // variables.
        steps.push_back({kPlayScreen, [&, played] { DrivenCalendar::now += secondsPerGame[played]; lastPlayed = played; }});
        steps.push_back({"dlg_Finished", [&] {
                             newBestShown.push_back(finishedControl<Label>("lbl_Finished_NewBest")->visible);
                             EXPECT_EQ(finishedControl<Label>("lbl_Finished_NewBest")->getText(), "New best time!");
                             SoundEffect* success = assets->getSoundEffect("snd_Solved").get();
                             // A sound that isn't on a channel has a negative one, and the mixer
                             // must not be asked about that. The test accepts the sound as heard
                             // when its own channel is playing.
                             successSounding.push_back(success && success->channel() >= 0 &&
                                                       Mix_Playing(success->channel()));
                             // The line in the title's gold, on the frame shown.
                             const Rect line = control(front(), "lbl_Finished_NewBest")->getAbsoluteRect();
                             // Counts pixels near the gold within the label's rectangle. More than
                             // 100 are demanded, so a few stray pixels of the background that
                             // happen to be close don't count as the line.
                             int goldPixels = 0;
                             for (int y = line.y; y < line.y + line.h; ++y)
                                 for (int x = line.x; x < line.x + line.w; ++x)
                                     goldPixels += nearColour(frameAt(x, y), 0xffd660, 24);
                             goldShown.push_back(goldPixels > 100);
                             // Silences the mixer after the check. Otherwise the success sound
                             // could still be playing when the next finished screen is examined.
                             Mix_HaltChannel(-1);
                             bestTimes.push_back(finishedControl<Label>("lbl_Finished_BestTime")->getText());
                             bestMoves.push_back(finishedControl<Label>("lbl_Finished_BestMoves")->getText());
                             clickOn(front(), "btn_Finished_Continue");
                         }});
    }
    steps.push_back({"dlg_MainMenu", [&] {
                         // The last ribbon pixel, and then the pointer goes into the first cell.
                         // An empty step follows, so the record line of the hovered picture has
                         // been set when it is read.
                         ribbonPixels.push_back(ribbonPixel());
                         const Rect at = browser->getAbsoluteRect();
                         pushMotion(at.x + 20, at.y + 20);
                     }});
    steps.push_back({"dlg_MainMenu", [] {}});
    steps.push_back({"dlg_MainMenu", [&] {
                         recordLine = control(front(), "lbl_MainMenu_Record")->getText();
                         clickOn(front(), "btn_MainMenu_Quit");
                     }});
    steps.push_back(click("dlg_AreYouSure", "btn_AreYouSure_Yes"));
    FlowScript script(ui(), steps);
    script.everyFrame = [&](const std::string& front) {
        if (front != kPlayScreen)
            return;
        auto* playing = dynamic_cast<GameDialog*>(ui().children.back());
        now += ZK_Game::kThinkInterval + 1;
        if (!playing->board()->isSolved())
            clickOn(*playing, GameDialog::kHintName);
        else {
            // The clicks of frames in driven time outlast them in real time
            // and would hold every channel when the success sound comes.
            Mix_HaltChannel(-1);
            // The celebration takes a second a frame: none of it is recorded.
            DrivenCalendar::now += 1;
        }
    };
    runFlow(script);
    // Makes sure that the step of the third game ran, so the lists below cover three games.
    EXPECT_EQ(lastPlayed, 2);

    // The first game sets a best time but has nothing to beat, the second is slower, and only the
    // third is announced.
    EXPECT_EQ(newBestShown, (std::vector<bool>{false, false, true}))
        << "only a game that beats an earlier best time says so";
    EXPECT_EQ(goldShown, newBestShown) << "large, in gold";
    EXPECT_EQ(successSounding, newBestShown) << "with the success sound";
    // 3725 seconds read as 1:02:05 and stay the best after the 4000 of the second game; the 100
    // seconds of the third are 0:01:40.
    EXPECT_EQ(bestTimes, (std::vector<std::string>{"best 1:02:05", "best 1:02:05", "best 0:01:40"}));
    EXPECT_EQ(bestMoves, (std::vector<std::string>{"best 0 moves", "best 0 moves", "best 0 moves"}));
    const std::uint32_t gold = 0xe6b41e;
    // An ASSERT, because the lines that follow index into the list.
    ASSERT_EQ(ribbonPixels.size(), 4u);
    EXPECT_NE(ribbonPixels[0], gold) << "no ribbon before the picture is solved";
    EXPECT_EQ(ribbonPixels[1], gold) << "the place ribbon after the first game";
    EXPECT_EQ(ribbonPixels[3], gold);
    EXPECT_EQ(recordLine, "Place: best 0:01:40, 0 moves") << "the hovered thumbnail's records";

    // A second record book reads the file from the disk, so the test checks what was saved and not
    // what the flow holds in memory.
    RecordBook written(RecordBook::kFileName);
    written.load();
    ASSERT_EQ(written.records().size(), 3u);
    EXPECT_EQ(written.records()[0].picture, pictureName);
    EXPECT_EQ(written.records()[0].mode, RecordBook::kPlaceMode);
    EXPECT_EQ(written.records()[0].seconds, 3725);
    // Hints are recorded in halves, and a hint from the button counts as two: 48 hints make 96.
    EXPECT_EQ(written.records()[0].hintHalves, 96);
    // The celebration added a second per frame after the last piece was in place. That none of it
    // is in the record shows the time was fixed by the solving move.
    EXPECT_EQ(written.records()[2].seconds, 100) << "the time of the solving move";
}

/// A place game left by Quit is kept: the menu marks its picture "in
/// progress", the preview offers Resume (Play reads "Start again"), and
/// Resume brings back the board and the counters; finishing it drops the
/// saved game.
TEST_F(ScreenFlowTest, AGameLeftByQuitIsKeptMarkedInTheMenuAndResumedFromThePreview)
{
    writeFile("options.ini", "[ShowRules]\nDontShowPlace=1\n");
    PictureBrowser* browser = nullptr;
    std::string pictureName;
    std::vector<SavedGame::PieceSpot> resumedSpots;
    std::string movesLeft, movesResumed, resumeText, playText;
    bool resumeVisible = false;
    std::uint32_t bandBefore = 0, bandAfter = 0;
    bool keptAfterFinish = true;

    // Takes the place of the fixture's function and keeps the picture's name, which the later
    // steps need to find the saved game.
    auto clickFirstPicture = [&] {
        browser = screenFlow().mainMenu->browser;
        pictureName = browser->names.at(0);
        const Rect at = browser->getAbsoluteRect();
        pushClick(at.x + at.w / browser->columns() / 2, at.y + at.h / browser->rows() / 2);
    };
    // Where the first thumbnail's "in progress" band lies: its bottom-left.
    auto bandPixel = [&] {
        const zel::Point at = firstThumbnail(*screenFlow().mainMenu->browser);
        // One unit in from the left and two above the bottom edge, which is inside the band when
        // there is one. The colour before and after is compared, so the band's own colour need not
        // be known.
        return frameAt(at.x + 1, at.y + PictureBrowser::kThumbnailHeight - 2);
    };
    auto playing = [] { return dynamic_cast<GameDialog*>(ui().children.back()); };
    int playFrames = 0;
    FlowScript script(ui(), {
        stillClock("dlg_MainMenu"),
        {"dlg_MainMenu", [&] { bandBefore = bandPixel(); clickFirstPicture(); }},
        click("dlg_Preview", "btn_Preview_Play"),
        {kPlayScreen, [&] {
             // Two pieces from the first bucket onto the board, then leave.
             GameDialog& screen = *playing();
             DrivenCalendar::now += 61;
             // Four clicks are queued at once: the bucket at (37, 397) and the cell at (37, 81),
             // then the bucket again and the next cell at (87, 81). Cells are 50 units wide, so
             // the two pieces land in columns 0 and 1 of the top row.
             for (int n = 0; n < 2; ++n) {
                 pushClick(12 + 25, 372 + 25);
                 pushClick(12 + 50 * n + 25, 56 + 25);
             }
             (void)screen;
         }},
        {kPlayScreen, [&] {}},
        {kPlayScreen, [&] {
             // Read one empty step after the clicks, when both moves have been made and the label
             // shows them.
             GameDialog& screen = *playing();
             movesLeft = control(screen, GameDialog::kMovesName)->getText();
             clickOn(screen, GameDialog::kQuitName);
         }},
        click("dlg_LeaveGame", "btn_LeaveGame_Yes"),
        {"dlg_MainMenu", [&] { bandAfter = bandPixel(); clickFirstPicture(); }},
        {"dlg_Preview", [&] {
             auto& preview = static_cast<ChooseModeDlg&>(front());
             resumeVisible = preview.resumeButton->visible;
             resumeText = preview.resumeButton->getText();
             playText = preview.playButton->getText();
             clickOn(front(), "btn_Preview_Resume");
         }},
        {kPlayScreen, [&] {
             // Setting movesResumed also starts the hints in everyFrame. The pieces are read
             // first, so the board is seen as it was saved and before a hint has changed it.
             GameDialog& screen = *playing();
             resumedSpots = dynamic_cast<LayoutPuzzle*>(screen.board())->pieceSpots();
             movesResumed = control(screen, GameDialog::kMovesName)->getText();
         }},
        {"dlg_Finished", [&] {
             keptAfterFinish = std::filesystem::exists(screenFlow().saves->pathFor(pictureName, true));
             clickOn(front(), "btn_Finished_Continue");
         }},
        click("dlg_MainMenu", "btn_MainMenu_Quit"),
        click("dlg_AreYouSure", "btn_AreYouSure_Yes"),
    });
    script.everyFrame = [&](const std::string& front) {
        if (front != kPlayScreen)
            return;
        now += ZK_Game::kThinkInterval + 1;
        GameDialog& screen = *playing();
        // The second game is finished with hints.
        if (!movesResumed.empty() && !screen.board()->isSolved() && ++playFrames % 2 == 0)
            clickOn(screen, GameDialog::kHintName);
    };
    runFlow(script);

    EXPECT_EQ(script.trace, "splash dlg_MainMenu dlg_Preview dlg_PlayScreen dlg_LeaveGame dlg_MainMenu "
                            "dlg_Preview dlg_PlayScreen dlg_Finished dlg_MainMenu dlg_AreYouSure");
    EXPECT_EQ(movesLeft, "2");
    EXPECT_TRUE(resumeVisible);
    EXPECT_EQ(resumeText, "Resume");
    EXPECT_EQ(playText, "Start again");
    EXPECT_EQ(movesResumed, "2") << "the counters come back";
    // A standard place board has 48 pieces, and the saved game has to account for each, on the
    // board or in a bucket.
    ASSERT_EQ(resumedSpots.size(), 48u);
    int onBoard = 0;
    // Pieces on the board must lie in the top row in the first two columns, where they were
    // dropped. The count after the loop then rules out that one went missing.
    for (const SavedGame::PieceSpot& spot : resumedSpots)
        if (spot.bucket == SavedGame::kOnBoard) {
            ++onBoard;
            EXPECT_EQ(spot.row, 0);
            EXPECT_LT(spot.column, 2);
        }
    EXPECT_EQ(onBoard, 2) << "the two pieces dropped";
    EXPECT_NE(bandBefore, bandAfter) << "the thumbnail is marked in progress";
    EXPECT_FALSE(keptAfterFinish) << "a finished game's saved game is dropped";
}


TEST_F(ScreenFlowTest, EscapeOnTheRulesGoesBackToThePreviewAndSwitchesNothingOff)
{
    // Down and up together, since a release that was left out could leave the key held for the
    // next screen.
    auto pressEscape = [] {
        pushKey(true, SDLK_ESCAPE);
        pushKey(false, SDLK_ESCAPE);
    };
    bool toggleChecked = false;
    FlowScript script(ui(), {
        stillClock("dlg_MainMenu"),
        {"dlg_MainMenu", [] { clickFirstPicture(); }},
        click("dlg_Preview", "btn_Preview_Play"),
        click("dlg_Rules", "tgl_Rules_DontShow"),
        {"dlg_Rules", [&] {
             // Records that the toggle really was checked before Escape. Without this the last
             // check would also pass if the click had missed.
             toggleChecked = static_cast<ToggleButton*>(control(front(), "tgl_Rules_DontShow"))->checked;
             pressEscape();
         }},
        click("dlg_Preview", "btn_Preview_Play"),
        {"dlg_Rules", pressEscape},
        click("dlg_Preview", "btn_Preview_Back"),
        click("dlg_MainMenu", "btn_MainMenu_Quit"),
        click("dlg_AreYouSure", "btn_AreYouSure_Yes"),
    });
    runFlow(script);

    EXPECT_EQ(script.trace, "splash dlg_MainMenu dlg_Preview dlg_Rules dlg_Preview dlg_Rules dlg_Preview dlg_MainMenu "
                            "dlg_AreYouSure");
    EXPECT_TRUE(toggleChecked);
    // The log is checked both ways: the rules were shown, and the play screen never was.
    EXPECT_NE(logText().find("Screen shown: dlg_Rules"), std::string::npos);
    EXPECT_EQ(logText().find("Screen shown: dlg_PlayScreen"), std::string::npos) << "no game was started";
    IniFile options = loadOptions();
    // An unset key reads as empty text. The toggle was on when Escape closed the rules, so an
    // empty value means that going back discards the choice.
    EXPECT_EQ(options.section("ShowRules").value("DontShowPlace"), "") << "going back switches no rules off";
}

/// A game left with a move is kept with its choices: the preview shows them
/// chosen and disabled beside Resume, and Start again asks before it drops
/// the kept game. A game left without a move is not kept.
TEST_F(ScreenFlowTest, AKeptGamesChoicesShowInThePreviewAndStartingAgainAsksFirst)
{
    writeFile("options.ini", "[ShowRules]\nDontShowPlace=1\nDontShowSwap=1\n");
    std::string pictureName;
    // What one look at the preview found. The fields are copied out because the test compares
    // three looks after the flow has ended and the dialog's controls are gone.
    struct Shown {
        bool resume = false;
        bool hintChecked = false, hintEnabled = false;
        bool rotateChecked = false, rotateEnabled = false;
        bool easyEnabled = false;
    };
    std::vector<Shown> previews;
    std::vector<bool> keptOnDisk;
    auto showPreview = [&] {
        auto& preview = static_cast<ChooseModeDlg&>(front());
        Shown shown;
        shown.resume = preview.resumeButton->visible;
        shown.hintChecked = preview.hintToggle->checked;
        shown.hintEnabled = preview.hintToggle->enabled;
        shown.rotateChecked = preview.rotateToggle->checked;
        shown.rotateEnabled = preview.rotateToggle->enabled;
        shown.easyEnabled = preview.difficultyButtons[0]->enabled;
        previews.push_back(shown);
    };
    // Looks for the saved game's file at the moment of the call. It needs the picture's name,
    // which the first menu step stores.
    auto kept = [&] { keptOnDisk.push_back(std::filesystem::exists(screenFlow().saves->pathFor(pictureName, true))); };
    auto playing = [] { return dynamic_cast<GameDialog*>(ui().children.back()); };
    FlowScript script(ui(), {
        stillClock("dlg_MainMenu"),
        {"dlg_MainMenu", [&] {
             // Stored before the click, while the menu is in front, for the checks on disk that
             // come later.
             pictureName = screenFlow().mainMenu->browser->names.at(0);
             clickFirstPicture();
         }},
        // Place mode with the hint image off and turning pieces on.
        click("dlg_Preview", "btn_Preview_Place"),
        click("dlg_Preview", "tgl_Preview_Hint"),
        click("dlg_Preview", "tgl_Preview_Rotate"),
        click("dlg_Preview", "btn_Preview_Play"),
        {kPlayScreen, [] {
             // One piece goes from the first bucket to the first cell, which makes one move. Quit
             // is left to the next step, so the move is done when the game decides whether it is
             // worth keeping.
             pushClick(12 + 25, 372 + 25);
             pushClick(12 + 25, 56 + 25);
         }},
        {kPlayScreen, [&] { clickOn(*playing(), GameDialog::kQuitName); }},
        click("dlg_LeaveGame", "btn_LeaveGame_Yes"),
        {"dlg_MainMenu", [&] {
             kept();
             clickFirstPicture();
         }},
        {"dlg_Preview", [&] {
             // The first of two looks at the same preview. The click on the disabled toggle lies
             // between them, so equal results in both show that it had no effect.
             showPreview();
             // The toggles do not take the click while they show the kept game.
             clickOn(front(), "tgl_Preview_Hint");
         }},
        {"dlg_Preview", [&] {
             showPreview();
             clickOn(front(), "btn_Preview_Play");
         }},
        click("dlg_StartAgain", "btn_StartAgain_No"),
        {"dlg_Preview", [&] {
             // After No the saved game must still be there. It is checked before Play is pressed
             // again, as the second answer will remove it.
             kept();
             clickOn(front(), "btn_Preview_Play");
         }},
        click("dlg_StartAgain", "btn_StartAgain_Yes"),
        {kPlayScreen, [&] {
             // The new game is on the screen and the old file is already gone: it is dropped when
             // the player agrees and not when the new game ends.
             kept();
             clickOn(*playing(), GameDialog::kQuitName);
         }},
        click("dlg_LeaveGame", "btn_LeaveGame_Yes"),
        {"dlg_MainMenu", [&] {
             kept();
             clickFirstPicture();
         }},
        {"dlg_Preview", [&] {
             showPreview();
             clickOn(front(), "btn_Preview_Back");
         }},
        click("dlg_MainMenu", "btn_MainMenu_Quit"),
        click("dlg_AreYouSure", "btn_AreYouSure_Yes"),
    });
    script.everyFrame = [&](const std::string& front) {
        if (front == kPlayScreen)
            now += ZK_Game::kThinkInterval + 1;
    };
    runFlow(script);

    EXPECT_EQ(script.trace, "splash dlg_MainMenu dlg_Preview dlg_PlayScreen dlg_LeaveGame dlg_MainMenu dlg_Preview "
                            "dlg_StartAgain dlg_Preview dlg_StartAgain dlg_PlayScreen dlg_LeaveGame dlg_MainMenu "
                            "dlg_Preview dlg_MainMenu dlg_AreYouSure");
    // The four looks come in the order of the steps, so each position stands for one situation:
    // left with a move, No, Yes, left without a move.
    EXPECT_EQ(keptOnDisk, (std::vector<bool>{true, true, false, false}))
        << "kept after a move, kept after No, dropped after Yes, not kept after a game without a move";
    ASSERT_EQ(previews.size(), 3u);
    // The first two looks show the kept game. The third, after the loop, shows the preview once
    // nothing is kept.
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(previews[n].resume);
        EXPECT_FALSE(previews[n].hintChecked) << "the kept game's hint image: off";
        EXPECT_TRUE(previews[n].rotateChecked) << "the kept game's turning pieces: on";
        EXPECT_FALSE(previews[n].hintEnabled);
        EXPECT_FALSE(previews[n].rotateEnabled);
        EXPECT_FALSE(previews[n].easyEnabled);
    }
    EXPECT_FALSE(previews[2].resume);
    EXPECT_TRUE(previews[2].hintEnabled) << "with nothing kept the choices are the player's again";
    EXPECT_TRUE(previews[2].rotateEnabled);
}

/// The package chosen last is selected at the next start; choosing another
/// keeps it in the options file beside what was there.
TEST_F(ScreenFlowTest, ThePackageChosenLastIsSelectedAtStartAndAnotherChoiceIsKept)
{
    // Two sections: the package to be selected at the start, and a sound setting that has to
    // survive when the package is written.
    writeFile("options.ini", "[Sound]\nFXVolume=32\n\n[MainMenu]\nPackage=Landscapes\n");
    std::string selectedAtStart;
    std::vector<std::string> pictures;
    FlowScript script(ui(), {
        stillClock("dlg_MainMenu"),
        {"dlg_MainMenu", [&] {
             // Both are read before the other package is clicked, so they describe the start. The
             // names are compared with the package's manifest, which shows that the browser was
             // filled and not just the list marked.
             selectedAtStart = screenFlow().mainMenu->packageList->getSelectedText();
             pictures = screenFlow().mainMenu->browser->names;
         }},
        clickPackage("Fractals"),
        click("dlg_MainMenu", "btn_MainMenu_Quit"),
        click("dlg_AreYouSure", "btn_AreYouSure_Yes"),
    });
    runFlow(script);

    EXPECT_EQ(selectedAtStart, "Landscapes");
    EXPECT_EQ(pictures, loadManifest("Landscapes"));
    IniFile options("options.ini");
    options.load();
    // The new choice replaces the old one under the same key, and it has to be on the disk by the
    // end of the flow.
    EXPECT_EQ(options.section("MainMenu").value("Package"), "Fractals");
    EXPECT_EQ(options.getInt("Sound", "FXVolume"), 32) << "other keys survive";
}

/// The preview names the picture as the menu's caption does.
TEST_F(ScreenFlowTest, ThePreviewNamesThePictureAsTheMenuCaptionDoes)
{
    std::string menuCaption, previewName;
    // Shared by two steps: one points at the picture, a later one clicks the same spot.
    int x = 0, y = 0;
    FlowScript script(ui(), {
        stillClock("dlg_MainMenu"),
        clickPackage("Landscapes"),
        {"dlg_MainMenu", [&] {
             PictureBrowser& browser = *screenFlow().mainMenu->browser;
             // Searches for a part of the name, so the folder and the file's ending don't matter.
             const auto found = std::find_if(browser.names.begin(), browser.names.end(), [](const std::string& name) {
                 return name.find("SunsetSea") != std::string::npos;
             });
             ASSERT_NE(found, browser.names.end());
             const int cell = static_cast<int>(found - browser.names.begin());
             // The position in the list is used as a cell of the page in view. That holds on the
             // first page only, so a picture further back must stop the step.
             ASSERT_LT(cell, browser.columns() * browser.rows()) << "on the first page";
             const Rect at = browser.getAbsoluteRect();
             x = at.x + (cell % browser.columns()) * (at.w / browser.columns()) + at.w / browser.columns() / 2;
             y = at.y + (cell / browser.columns()) * (at.h / browser.rows()) + at.h / browser.rows() / 2;
             // Motion without a click: the caption follows the picture under the pointer. The
             // empty step after it gives the menu a frame to set the text.
             pushMotion(x, y);
         }},
        {"dlg_MainMenu", [] {}},
        {"dlg_MainMenu", [&] {
             menuCaption = control(front(), "lbl_MainMenu_PictureCaption")->getText();
             pushClick(x, y);
         }},
        {"dlg_Preview", [&] {
             previewName = control(front(), "lbl_Preview_PictureName")->getText();
             clickOn(front(), "btn_Preview_Back");
         }},
        click("dlg_MainMenu", "btn_MainMenu_Quit"),
        click("dlg_AreYouSure", "btn_AreYouSure_Yes"),
    });
    runFlow(script);

    // The file is called SunsetSea and the player reads "Sunset Sea". Both screens are held
    // against the same literal, so they can't be wrong in the same way unnoticed.
    EXPECT_EQ(menuCaption, "Sunset Sea");
    EXPECT_EQ(previewName, "Sunset Sea");
}

/// With the hint image off its well is not left an empty box: it names the
/// picture and counts the pieces in place, a hint's piece among them. With
/// the hint image on, neither shows.
TEST_F(ScreenFlowTest, WithoutTheHintImageItsWellNamesThePictureAndCountsThePiecesInPlace)
{
    writeFile("options.ini", "[ShowRules]\nDontShowPlace=1\nDontShowSwap=1\n");
    std::string expectedName;
    std::vector<std::string> names, progress;
    std::vector<bool> shown;
    int inkPixels = 0;
    auto playing = [] { return dynamic_cast<GameDialog*>(ui().children.back()); };
    // Notes the two labels of the well. They keep their text when hidden, so visibility is
    // recorded apart from the wording, and both must be visible to count as shown.
    auto look = [&] {
        GameDialog& screen = *playing();
        names.push_back(control(screen, "lbl_PlayScreen_WellName")->getText());
        progress.push_back(control(screen, "lbl_PlayScreen_WellProgress")->getText());
        shown.push_back(control(screen, "lbl_PlayScreen_WellName")->visible &&
                        control(screen, "lbl_PlayScreen_WellProgress")->visible);
    };
    FlowScript script(ui(), {
        stillClock("dlg_MainMenu"),
        {"dlg_MainMenu", [&] {
             // The expected name is worked out from the file's name as the game would do it, so
             // the test isn't tied to which picture comes first.
             expectedName = pictureDisplayName(fileTitle(screenFlow().mainMenu->browser->names.at(0)));
             clickFirstPicture();
         }},
        click("dlg_Preview", "btn_Preview_Place"),
        click("dlg_Preview", "tgl_Preview_Hint"),
        click("dlg_Preview", "btn_Preview_Play"),
        {kPlayScreen, [&] {
             look();
             // The text is drawn in the well: pixels of another colour than
             // the well's own, which its corner shows.
             const std::uint32_t well = frameAt(430, 58);
             // Compares 184 x 48 points of the well with the colour of its corner. More than 20
             // that differ are enough to show that text was drawn; a label that is visible but
             // painted under the well would give none.
             for (int y = 104; y < 152; ++y)
                 for (int x = 436; x < 620; ++x)
                     inkPixels += !nearColour(frameAt(x, y), well);
             clickOn(*playing(), GameDialog::kHintName);
         }},
        waitFrames(kPlayScreen, 3).front(),
        {kPlayScreen, [&] { look(); }},
        {kPlayScreen, [&] { clickOn(*playing(), GameDialog::kQuitName); }},
        click("dlg_LeaveGame", "btn_LeaveGame_Yes"),
        {"dlg_MainMenu", [] { clickFirstPicture(); }},
        click("dlg_Preview", "btn_Preview_Resume"),
        {kPlayScreen, [&] {
             // The third look is at the resumed game. It has to show the piece that the hint had
             // placed before the game was left.
             look();
             clickOn(*playing(), GameDialog::kQuitName);
         }},
        click("dlg_LeaveGame", "btn_LeaveGame_Yes"),
        // Another picture with the hint image on again.
        {"dlg_MainMenu", [] { clickCell(1); }},
        click("dlg_Preview", "tgl_Preview_Hint"),
        click("dlg_Preview", "btn_Preview_Play"),
        {kPlayScreen, [&] {
             // The fourth look, at another picture with the hint image on. Its texts are not
             // compared; only that the labels are hidden.
             look();
             clickOn(*playing(), GameDialog::kQuitName);
         }},
        click("dlg_LeaveGame", "btn_LeaveGame_Yes"),
        click("dlg_MainMenu", "btn_MainMenu_Quit"),
        click("dlg_AreYouSure", "btn_AreYouSure_Yes"),
    });
    script.everyFrame = [&](const std::string& front) {
        if (front == kPlayScreen)
            now += ZK_Game::kThinkInterval + 1;
    };
    runFlow(script);

    // An ASSERT with the trace, since the loop and the lines after it read fixed positions in the
    // lists.
    ASSERT_EQ(shown.size(), 4u) << script.trace;
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false}));
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(names[n], expectedName) << n;
    // No piece is in place at first. The hint then puts one of the 48 home, and the count must be
    // the same after the game was left and resumed.
    EXPECT_EQ(progress[0], "0 of 48 in place");
    EXPECT_EQ(progress[1], "1 of 48 in place") << "the hint's piece";
    EXPECT_EQ(progress[2], "1 of 48 in place") << "the resumed game";
    EXPECT_GT(inkPixels, 20) << "the name and the count are drawn in the well";
}

void pushQuitEvent()
{
    // What SDL sends when the window's close button is pressed. The flow answers it with the quit
    // question instead of stopping at once.
    SDL_Event event = {};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

TEST_F(ScreenFlowTest, TheCloseButtonAsksToQuitOverAnyScreenAndNoGoesBackToItRepainted)
{
    // On the confirmation's Yes button, over the options panel.
    const int probeX = 210, probeY = 270;
    // One point is read three times: before the question, under it and after No. The first and the
    // last have to be equal, and the one between different.
    std::uint32_t before = 0, during = 0, after = 0;
    FlowScript script(ui(), {
        stillClock("dlg_MainMenu"),
        {"dlg_MainMenu", pushQuitEvent},
        click("dlg_AreYouSure", "btn_AreYouSure_No"),
        click("dlg_MainMenu", "btn_MainMenu_Options"),
        {"dlg_Options", [&] { before = frameAt(probeX, probeY); pushQuitEvent(); }},
        {"dlg_AreYouSure", [&] { during = frameAt(probeX, probeY); clickOn(front(), "btn_AreYouSure_No"); }},
        {"dlg_Options", [&] { after = frameAt(probeX, probeY); clickOn(front(), "btn_Options_Cancel"); }},
        {"dlg_MainMenu", pushQuitEvent},
        click("dlg_AreYouSure", "btn_AreYouSure_Yes"),
    });
    runFlow(script);

    EXPECT_EQ(script.trace, "splash dlg_MainMenu dlg_AreYouSure dlg_MainMenu dlg_Options dlg_AreYouSure "
                            "dlg_Options dlg_MainMenu dlg_AreYouSure");
    // Without this check the next one would prove little, as a point the question never covered
    // would be unchanged anyway.
    EXPECT_NE(during, before) << "the question covers the options";
    EXPECT_EQ(after, before) << "No repaints the screen the player was on";
    const std::string log = logText();
    // Three close events were sent: twice over the main menu and once over the options. Each is
    // logged once.
    EXPECT_EQ(occurrences(log, "Inform: The window's close button asks to quit\n"), 3u);
    // Closing the window and a stop signal both end the program, but through different paths. The
    // log must show the orderly end and no signal.
    EXPECT_NE(log.find("Inform: Shutting down.\n"), std::string::npos);
    EXPECT_EQ(log.find("Stopping on signal"), std::string::npos);
    EXPECT_EQ(screenFlow().mainMenu, nullptr) << "the flow shut down";
    EXPECT_FALSE(std::filesystem::exists("options.ini"));
}

/// The splash takes no input: a close asked for while it holds is asked over
/// the main menu once it is up.
TEST_F(ScreenFlowTest, TheCloseButtonDuringTheSplashAsksOverTheMainMenu)
{
    // Set in the step on the question, by comparing the lowest child of the UI with the menu. The
    // question must not come up over a splash with nothing behind it.
    bool menuUnderTheQuestion = false;
    FlowScript script(ui(), {
        {kSplash, pushQuitEvent},
        stillClock("dlg_MainMenu"),
        {"dlg_AreYouSure",
         [&] {
             menuUnderTheQuestion = !ui().children.empty() &&
                                    ui().children.front() == screenFlow().mainMenu.get();
             clickOn(front(), "btn_AreYouSure_No");
         }},
        click("dlg_MainMenu", "btn_MainMenu_Quit"),
        click("dlg_AreYouSure", "btn_AreYouSure_Yes"),
    });
    runFlow(script);
    EXPECT_EQ(script.trace, "splash dlg_MainMenu dlg_AreYouSure dlg_MainMenu dlg_AreYouSure");
    EXPECT_TRUE(menuUnderTheQuestion) << "the main menu is shown under the question";
    // The close during the splash is logged once. The later quit goes through the menu's button
    // and adds no such line.
    EXPECT_EQ(occurrences(logText(), "Inform: The window's close button asks to quit\n"), 1u);
}

TEST_F(ScreenFlowTest, TheCloseButtonAsksOverAGameAndYesEndsTheProgramWithoutTheFinishedScreen)
{
    writeFile("options.ini", "[ShowRules]\nDontShowPlace=1\n");
    // On the confirmation's Yes button, over the board.
    const int probeX = 210, probeY = 270;
    std::uint32_t before = 0, after = 0;
    // Kept to compare addresses: after No the last child must be the same play screen, and not a
    // new one built for the same picture.
    GameDialog* playing = nullptr;
    FlowScript script(ui(), {
        stillClock("dlg_MainMenu"),
        {"dlg_MainMenu", clickFirstPicture},
        click("dlg_Preview", "btn_Preview_Play"),
        {kPlayScreen, [&] {
             playing = dynamic_cast<GameDialog*>(ui().children.back());
             before = frameAt(probeX, probeY);
             pushQuitEvent();
         }},
        {"dlg_AreYouSure", [] {
             // A second close event while the question is already up, with No right behind it. If
             // the event opened another question, the trace would show it.
             pushQuitEvent();
             clickOn(front(), "btn_AreYouSure_No");
         }},
        {kPlayScreen, [&] {
             EXPECT_EQ(ui().children.back(), playing) << "No goes back to the same game";
             after = frameAt(probeX, probeY);
             pushQuitEvent();
         }},
        click("dlg_AreYouSure", "btn_AreYouSure_Yes"),
    });
    runFlow(script);

    EXPECT_EQ(script.trace, "splash dlg_MainMenu dlg_Preview dlg_PlayScreen dlg_AreYouSure dlg_PlayScreen "
                            "dlg_AreYouSure")
        << "closing while the question is up asks nothing more";
    // The calendar stands still in this test, so nothing on the play screen should have changed
    // and the point must have its old colour again.
    EXPECT_EQ(after, before) << "the game is repainted where the question was";
    const std::string log = logText();
    // Three close events were sent, but the one that came while the question was up is not logged.
    EXPECT_EQ(occurrences(log, "Inform: The window's close button asks to quit\n"), 2u);
    EXPECT_NE(log.find("Inform: playing: "), std::string::npos);
    EXPECT_NE(log.find("Inform: Shutting down.\n"), std::string::npos);
    EXPECT_EQ(readFile("options.ini"), "[ShowRules]\nDontShowPlace=1\n");
}

/// A stop signal in front of one screen of the flow.
struct StopCase {
    // The test branches on this text to build its steps, so the names in the list at the end and
    // those in the test body have to agree. They also name the test cases.
    const char* name;
    int signalNumber;
    /// The screens passed through, the last one the screen the signal comes in.
    const char* trace;
};

// Found by GoogleTest through the type's namespace when it reports a parameter. Without it a
// failing case would be printed as raw bytes.
void PrintTo(const StopCase& stop, std::ostream* out)
{
    *out << stop.name;
}

class ScreenFlowStopTest : public ScreenFlowTest, public ::testing::WithParamInterface<StopCase> {
protected:
    void SetUp() override
    {
        ScreenFlowTest::SetUp();
        // Has to happen before a signal is raised: with the default handling, SIGINT and SIGTERM
        // would end the test program itself.
        QuitRequest::installSignalHandlers();
    }
};

TEST_P(ScreenFlowStopTest, ASignalEndsTheScreenAndTheFlowShutsDownWritingNothing)
{
    const StopCase& stop = GetParam();
    const int signalNumber = stop.signalNumber;
    // raise delivers the signal to the calling thread before it returns, so the request is noted
    // during the step, and the frame loop acts on it afterwards.
    auto signal = [signalNumber] { raise(signalNumber); };
    // Copied into a string so that the comparisons below look at the text; comparing the pointers
    // of two literals would not.
    const std::string name = stop.name;
    std::vector<Step> steps;
    if (name == "splash") {
        steps = {{kSplash, signal}};
    } else if (name == "main menu") {
        steps = {stillClock("dlg_MainMenu"), {"dlg_MainMenu", signal}};
    } else if (name == "options") {
        steps = {stillClock("dlg_MainMenu"), click("dlg_MainMenu", "btn_MainMenu_Options"),
                 {"dlg_Options", [signal] {
                      // Changes a setting before the signal comes. The options were not accepted
                      // with OK, so the check for a missing options file covers this change.
                      clickOn(front(), "btn_Options_MusicUp");
                      signal();
                  }}};
    } else if (name == "close question") {
        steps = {stillClock("dlg_MainMenu"), {"dlg_MainMenu", pushQuitEvent}, {"dlg_AreYouSure", signal}};
    } else {
        // The remaining two cases share the way to the rules. In "rules" the signal comes there
        // with the toggle clicked, in "game" OK leads on to the play screen and the signal follows
        // there.
        steps = {stillClock("dlg_MainMenu"), {"dlg_MainMenu", clickFirstPicture},
                 click("dlg_Preview", "btn_Preview_Play"),
                 {"dlg_Rules", [signal, name] {
                      if (name == "rules") {
                          clickOn(front(), "tgl_Rules_DontShow");
                          signal();
                      } else {
                          clickOn(front(), "btn_Rules_Ok");
                      }
                  }}};
        if (name == "game")
            steps.push_back({kPlayScreen, signal});
    }
    FlowScript script(ui(), steps);
    runFlow(script);

    EXPECT_EQ(script.trace, stop.trace);
    const std::string log = logText();
    // Builds the line in full, with the number and the name of the signal, so a handler that mixed
    // the two up would be noticed.
    const std::string stopping = "Inform: Stopping on signal " + std::to_string(signalNumber) + " (" +
                                 (signalNumber == SIGINT ? "SIGINT" : "SIGTERM") + ")\n";
    const std::size_t stopLine = log.find(stopping);
    EXPECT_NE(stopLine, std::string::npos) << log;
    EXPECT_LT(stopLine, log.find("Inform: Shutting down.\n"));
    // Both sides are yes-or-no values: a game is logged as played in the "game" case and in no
    // other.
    EXPECT_EQ(log.find("playing: ") != std::string::npos, name == "game");
    EXPECT_FALSE(std::filesystem::exists("options.ini")) << "nothing the player did not accept is kept";
    EXPECT_EQ(screenFlow().mainMenu, nullptr);
    EXPECT_EQ(screenFlow().titleMusic, nullptr);
    EXPECT_TRUE(ui().modals().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenFlowStopTest,
    ::testing::Values(StopCase{"splash", SIGTERM, "splash"},
                      StopCase{"main menu", SIGINT, "splash dlg_MainMenu"},
                      StopCase{"options", SIGTERM, "splash dlg_MainMenu dlg_Options"},
                      StopCase{"close question", SIGTERM, "splash dlg_MainMenu dlg_AreYouSure"},
                      StopCase{"rules", SIGTERM, "splash dlg_MainMenu dlg_Preview dlg_Rules"},
                      StopCase{"game", SIGINT, "splash dlg_MainMenu dlg_Preview dlg_Rules dlg_PlayScreen"}),
    [](const ::testing::TestParamInfo<StopCase>& info) {
        std::string name = info.param.name;
        // Names of test cases may hold letters, digits and underscores. "main menu" becomes
        // "main_menu".
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

/// A photo folder of 14 photos, two pages in natural file-name order, among
/// them photos of every kind: each of those is played from the menu through
/// real input, as a place game on a board of 48 pieces, with its centre at
/// the board's centre and, for the phone photo stored on its side, upright;
/// every thumbnail is 100 x 75.
TEST_F(ScreenFlowTest, PhotosOfAnySizeAndOrientationPlayFromAPhotoFolder)
{
    namespace fs = std::filesystem;
    const std::string folder = "pictures/My Photos/";
    // A name outside ASCII, given as UTF-8 bytes. It runs through the whole test as a file name,
    // as a menu entry and as the picture's name.
    const std::string paris = "\xc3\x89t\xc3\xa9 \xc3\xa0 Paris";
    fs::create_directories(folder);
    const Uint32 grey = rgba(128, 128, 128), red = rgba(220, 40, 40), blue = rgba(40, 40, 220);
    struct Photo {
        // The photos to be played, with the place in the menu where each must be found and the
        // colour expected at its centre as 0xRRGGBB.
        std::string file;
        int page, cell;
        std::uint32_t centre;
    };
    const Photo played[] = {{"big 1024.jpg", 0, 0, 0x30c060}, {"exact.bmp", 0, 1, 0xe0c020},
                            {"phone.jpg", 0, 11, 0x20c0c0},   {"tiny.png", 1, 0, 0xc040c0},
                            {paris + ".png", 1, 1, 0x4080e0}};
    // A photo larger than the board's picture, one of exactly its size, one far smaller, and one
    // of another shape, in three file formats. Each has grey around a centre of its own colour, so
    // the pictures can't be mistaken for one another.
    writePhoto(folder + "big 1024.jpg", 1024, 768, grey, rgbaFromRgb(played[0].centre));
    writePhoto(folder + "exact.bmp", 400, 300, grey, rgbaFromRgb(played[1].centre));
    writePhoto(folder + "tiny.png", 64, 48, grey, rgbaFromRgb(played[3].centre));
    writePhoto(folder + paris + ".png", 300, 200, grey, rgbaFromRgb(played[4].centre));
    // The phone stores 4000 x 3000 with its sky (red) at the stored top and
    // says "turn a quarter clockwise": seen upright it is 3000 x 4000 with
    // the sky on the right.
    {
        SDL_Surface* stored = makeRgbSurface(4000, 3000);
        // Red covers the upper 1500 rows and blue the lower 1500. The marked square of 600 starts
        // at (1700, 1200), so its middle is (2000, 1500), the centre of the stored picture, which
        // a quarter turn leaves in place.
        fillPixels(stored, 0, 0, 4000, 1500, red);
        fillPixels(stored, 0, 1500, 4000, 1500, blue);
        fillPixels(stored, 1700, 1200, 600, 600, rgbaFromRgb(played[2].centre));
        // Orientation 6 is the EXIF value for a picture that must be turned a quarter clockwise to
        // stand upright. The pixels themselves stay as they were stored.
        writeFile(folder + "phone.jpg", withExifOrientation(encodeJpeg(stored, 90), 6));
        SDL_FreeSurface(stored);
    }
    std::vector<std::string> order = {"big 1024.jpg", "exact.bmp"};
    // The 10 comes after the 8, as a person would count. A plain comparison of characters would
    // put it before the 2, and the order checked in the menu would fail.
    for (int number : {1, 2, 3, 4, 5, 6, 7, 8, 10}) {
        order.push_back("IMG " + std::to_string(number) + ".jpg");
        writePhoto(folder + order.back(), 160, 120, grey, rgba(static_cast<Uint8>(number * 20), 90, 40));
    }
    for (const char* last : {"phone.jpg", "tiny.png"})
        order.push_back(last);
    order.push_back(paris + ".png");
    ASSERT_EQ(order.size(), 14u);
    // Pictures are named by their path with backslashes, in the form the browser lists them. It is
    // done after the files were written, as the paths on the disk use slashes.
    for (std::string& name : order)
        name = "pictures\\My Photos\\" + name;
    writeFile("options.ini", "[ShowRules]\nDontShowPlace=1\n");

    std::vector<std::string> seen;
    Picture* playing = nullptr;
    std::vector<Step> steps = {stillClock("dlg_MainMenu"), clickPackage("My Photos")};
    // The next-page button is pressed once, before the first photo of page 1. The menu keeps its
    // page while a game is played, so a second press would be one too many.
    bool secondPage = false;
    for (const Photo& photo : played) {
        if (photo.page == 1 && !secondPage) {
            secondPage = true;
            steps.push_back(click("dlg_MainMenu", "btn_MainMenu_NextPage"));
        }
        // Thumbnails are made little by little on think ticks, and everyFrame brings one tick a
        // frame. The wait is repeated for each photo because they are released when a picture is
        // chosen.
        auto wait = waitFrames("dlg_MainMenu", 14);
        steps.insert(steps.end(), wait.begin(), wait.end());
        steps.push_back({"dlg_MainMenu", [this, photo, &order] {
                             PictureBrowser& browser = *screenFlow().mainMenu->browser;
                             EXPECT_EQ(browser.names, order);
                             EXPECT_EQ(browser.pageCount(), 2);
                             ASSERT_EQ(browser.page, photo.page);
                             // With 12 pictures to a page, page 1 starts at 12 and would end at
                             // 24; the minimum cuts that down to the 14 that exist.
                             const int first = browser.page * browser.picturesPerPage();
                             const int end = std::min(first + browser.picturesPerPage(), browser.pictureCount());
                             for (int i = first; i < end; ++i) {
                                 const BrowserItem* item = browser.items[i];
                                 // An ASSERT, because the texture sizes below can't be asked for
                                 // without a texture.
                                 ASSERT_TRUE(item->hasThumbnail()) << item->name;
                                 EXPECT_EQ(display->textureSize(item->thumbnail).width, 100) << item->name;
                                 EXPECT_EQ(display->textureSize(item->thumbnail).height, 75) << item->name;
                             }
                             clickCell(photo.cell);
                         }});
        steps.push_back({"dlg_Preview", [&seen, &playing, photo, blue, red] {
                             auto& preview = static_cast<ChooseModeDlg&>(front());
                             // Kept for the play screen's step, which counts the pieces cut from
                             // this picture.
                             playing = preview.picture;
                             seen.push_back(preview.picture->name());
                             const int texture = preview.picture->texture();
                             // The prepared picture is 400 x 300, so (200, 150) is its middle.
                             // nearColour allows for what JPEG and the scaling change.
                             EXPECT_TRUE(nearColour(textureColourAt(texture, 200, 150), photo.centre))
                                 << photo.file << std::hex << " " << textureColourAt(texture, 200, 150);
                             if (photo.file == "phone.jpg") {
                                 // The shift drops the alpha byte of the packed colour and leaves
                                 // 0xRRGGBB. After the quarter turn the stored top lies on the
                                 // right, so the left side must be blue and the right side red.
                                 EXPECT_TRUE(nearColour(textureColourAt(texture, 20, 100), blue >> 8)) << "upright";
                                 EXPECT_TRUE(nearColour(textureColourAt(texture, 380, 100), red >> 8)) << "upright";
                             }
                             clickOn(front(), "btn_Preview_Play");
                         }});
        steps.push_back({kPlayScreen, [&playing, photo] {
                             auto* play = dynamic_cast<GameDialog*>(ui().children.back());
                             ASSERT_NE(play, nullptr);
                             // The kind of the board tells a place game from the others, which the
                             // photo's shape must not influence.
                             EXPECT_NE(dynamic_cast<LayoutPuzzle*>(play->board()), nullptr) << "a place game";
                             ASSERT_NE(playing, nullptr);
                             EXPECT_EQ(playing->pieces().size(), 48u) << photo.file;
                             clickOn(*play, GameDialog::kQuitName);
                         }});
        steps.push_back(click("dlg_LeaveGame", "btn_LeaveGame_Yes"));
    }
    steps.push_back(click("dlg_MainMenu", "btn_MainMenu_Quit"));
    steps.push_back(click("dlg_AreYouSure", "btn_AreYouSure_Yes"));
    FlowScript script(ui(), steps);
    script.everyFrame = [this](const std::string&) { now += ZK_Game::kThinkInterval + 1; };
    runFlow(script);
    // The pictures' names come without folder and ending, in the order in which they were played.
    EXPECT_EQ(seen, (std::vector<std::string>{"big 1024", "exact", "phone", "tiny", paris}));
}

/// A portrait photo far from the board's shape: the preview shows it whole
/// with the window of the part kept; a drag moves the window (held inside
/// the photo), the arrow keys move it on, and the game is cut from that
/// part. The choice is there at the next preview and after a restart, past
/// damaged lines of its file; a photo of the board's shape shows no window.
TEST_F(ScreenFlowTest, APortraitPhotosPartIsChosenInThePreviewPlayedAndRemembered)
{
    namespace fs = std::filesystem;
    const std::string folder = "pictures/Portraits/";
    fs::create_directories(folder);
    // Sixteen bands of 250 rows, each of its own colour.
    const int bands = 16, bandRows = 250;
    auto bandColour = [](int band) {
        // The factors spread neighbouring bands far apart in colour: band 0 is (0, 80, 30) and
        // band 1 is (97, 133, 181). A sample that lands in the wrong band is therefore outside
        // nearColour's tolerance.
        return (static_cast<std::uint32_t>((band * 97) % 256) << 16) |
               (static_cast<std::uint32_t>((band * 53 + 80) % 256) << 8) |
               static_cast<std::uint32_t>((band * 151 + 30) % 256);
    };
    {
        // 16 bands of 250 rows fill the 4000 rows exactly, so the row of the photo divided by 250
        // gives its band.
        SDL_Surface* photo = makeRgbSurface(3000, 4000);
        for (int band = 0; band < bands; ++band)
            fillPixels(photo, 0, band * bandRows, 3000, bandRows, rgbaFromRgb(bandColour(band)));
        writeFile(folder + "a tall.jpg", encodeJpeg(photo, 95));
        SDL_FreeSurface(photo);
    }
    // 1024 x 768 has the same shape as the 400 x 300 board, so nothing has to be cut off and no
    // window should be offered.
    writePhoto(folder + "b wide.jpg", 1024, 768, rgba(128, 128, 128), rgba(40, 200, 40));
    writeFile("options.ini", "[ShowRules]\nDontShowPlace=1\n");

    // 2250 of the photo's rows are kept; the preview shows it 225 x 300.
    const int keptRows = 2250, keyStep = 107;
    // Gives null for a photo without a window, which is why the steps test the result before they
    // use it.
    auto cropOf = [] { return static_cast<ChooseModeDlg&>(front()).cropWindow.get(); };
    int centredY = -1, draggedY = -1, keyedY = -1, nextPreviewY = -1, restartY = -1;
    bool hintShown = false, focusShown = false, wideHasCrop = true, wideHintShown = true;
    std::uint32_t boardRows[3] = {};
    Picture* playing = nullptr;
    // Rows of the 300 high board near its top, in its middle and near its bottom. Three samples
    // show the position and also the scale of the part that was cut.
    const int sampledRows[3] = {10, 150, 290};
    FlowScript first(ui(), {
        stillClock("dlg_MainMenu"),
        clickPackage("Portraits"),
        {"dlg_MainMenu", [] { clickCell(0); }},
        {"dlg_Preview", [&] {
             CropWindow* crop = cropOf();
             ASSERT_NE(crop, nullptr);
             ASSERT_TRUE(crop->hasPhoto());
             // The 3000 x 4000 photo is shrunk to the height of 300, which makes it 225 wide: the
             // whole photo is on view and not just the part that will be kept.
             EXPECT_EQ(crop->photoArea().w, 225);
             EXPECT_EQ(crop->photoArea().h, 300);
             EXPECT_EQ(crop->window().h, keptRows);
             centredY = crop->window().y;
             hintShown = front().control<Label>(ChooseModeDlg::kCropHintName)->visible;
             // Drag the window 200 units up: past the photo's top.
             const Rect at = crop->windowArea();
             // The window starts 875 rows down, about 66 units on the screen. Moving it up by 200
             // therefore overshoots the photo's top, and it has to stop at 0.
             const int x = at.x + at.w / 2, y = at.y + at.h / 2;
             pushButton(true, x, y);
             pushMotion(x, y - 100, 0, -100, SDL_BUTTON(1));
             pushMotion(x, y - 200, 0, -100, SDL_BUTTON(1));
             pushButton(false, x, y - 200);
         }},
        {"dlg_Preview", [&] {
             draggedY = cropOf()->window().y;
             // Two presses from the top. An empty step follows before the position is read, so
             // both have been handled.
             for (int press = 0; press < 2; ++press) {
                 pushKey(true, SDLK_DOWN);
                 pushKey(false, SDLK_DOWN);
             }
         }},
        {"dlg_Preview", [&] {}},
        {"dlg_Preview", [&] {
             keyedY = cropOf()->window().y;
             playing = static_cast<ChooseModeDlg&>(front()).picture;
             const Rect at = cropOf()->getAbsoluteRect();
             // The top-left corner of the chooser lies on the focus frame, so one pixel is enough
             // to see whether it is drawn.
             focusShown = frameAt(at.x, at.y) == FocusFrame::kGold;
             clickOn(front(), "btn_Preview_Play");
         }},
        {kPlayScreen, [&] {
             auto* play = dynamic_cast<GameDialog*>(ui().children.back());
             ASSERT_NE(play, nullptr);
             ASSERT_NE(playing, nullptr);
             // The pieces of the board's middle column, at their home rows.
             for (Piece* piece : playing->pieces())
                 for (int n = 0; n < 3; ++n)
                     if (piece->homeColumn() == 4 && piece->homeRow() == sampledRows[n] / 50)
                         boardRows[n] = textureColourAt(piece->texture(0), 25, sampledRows[n] % 50);
             clickOn(*play, GameDialog::kQuitName);
         }},
        click("dlg_LeaveGame", "btn_LeaveGame_Yes"),
        {"dlg_MainMenu", [] { clickCell(0); }},
        {"dlg_Preview", [&] {
             ASSERT_NE(cropOf(), nullptr);
             nextPreviewY = cropOf()->window().y;
             clickOn(front(), "btn_Preview_Back");
         }},
        click("dlg_MainMenu", "btn_MainMenu_Quit"),
        click("dlg_AreYouSure", "btn_AreYouSure_Yes"),
    });
    first.everyFrame = [this](const std::string&) { now += ZK_Game::kThinkInterval + 1; };
    runFlow(first);

    // (4000 - 2250) / 2 = 875 rows are cut off above and below by default.
    EXPECT_EQ(centredY, (4000 - keptRows) / 2);
    EXPECT_TRUE(hintShown);
    EXPECT_EQ(draggedY, 0) << "held inside the photo";
    EXPECT_EQ(keyedY, 2 * keyStep);
    EXPECT_TRUE(focusShown) << "the chooser shows the focus frame";
    for (int n = 0; n < 3; ++n) {
        // Turns a row of the board back into a row of the photo. With the window at 214, board
        // rows 10, 150 and 290 are photo rows 289, 1339 and 2389, in bands 1, 5 and 9.
        const int photoRow = keyedY + sampledRows[n] * keptRows / 300;
        EXPECT_TRUE(nearColour(boardRows[n], bandColour(photoRow / bandRows)))
            << "board row " << sampledRows[n] << std::hex << " " << boardRows[n];
        const int centredRow = centredY + sampledRows[n] * keptRows / 300;
        // The centred window would give bands 3, 8 and 12 for the same rows. That they differ
        // shows the game was cut from the chosen part and not from the default one.
        EXPECT_NE(photoRow / bandRows, centredRow / bandRows) << "not the centre's part";
    }
    EXPECT_EQ(nextPreviewY, keyedY);

    // A restart, with damaged lines in the file of the choices.
    std::string kept;
    ASSERT_TRUE(zel::readWholeFile(CropStore::defaultPath(), kept));
    // Damaged lines go before and after the good one, so reading can neither stop at the first bad
    // line nor lose what came earlier.
    writeFile(CropStore::defaultPath(), "nonsense\n1\t2\n-5\t0\t10\t10\tx\n" + kept + "\t\t\t\t\n");
    // The screens of the first flow must be gone before runFlow replaces that flow with the second
    // one.
    ui().screens.closeAll();
    FlowScript second(ui(), {
        stillClock("dlg_MainMenu"),
        clickPackage("Portraits"),
        {"dlg_MainMenu", [] { clickCell(0); }},
        {"dlg_Preview", [&] {
             ASSERT_NE(cropOf(), nullptr);
             restartY = cropOf()->window().y;
             clickOn(front(), "btn_Preview_Back");
         }},
        {"dlg_MainMenu", [] { clickCell(1); }},
        {"dlg_Preview", [&] {
             // Both start values are true, so the step has to run for the checks below to pass.
             wideHasCrop = cropOf() != nullptr;
             wideHintShown = front().control<Label>(ChooseModeDlg::kCropHintName)->visible;
             clickOn(front(), "btn_Preview_Back");
         }},
        click("dlg_MainMenu", "btn_MainMenu_Quit"),
        click("dlg_AreYouSure", "btn_AreYouSure_Yes"),
    });
    second.everyFrame = [this](const std::string&) { now += ZK_Game::kThinkInterval + 1; };
    runFlow(second);
    EXPECT_EQ(restartY, keyedY);
    EXPECT_FALSE(wideHasCrop);
    EXPECT_FALSE(wideHintShown);
    // The damaged lines are skipped but not silently: the log says so.
    EXPECT_NE(logText().find("not a photo's crop; skipped"), std::string::npos);
}

/// A photo that cannot be decoded shows the broken mark in its cell; played,
/// it says why in the message dialog, and OK brings the menu back as it was.
TEST_F(ScreenFlowTest, APhotoThatCannotBeOpenedIsMarkedAndSaysSoAndTheMenuComesBack)
{
    std::filesystem::create_directories("pictures/Mixed");
    // The ending promises a JPEG and the content is plain text, so the failure comes from decoding
    // and not from a missing file. The letters at the start of the two names fix their order in
    // the menu.
    writeFile("pictures/Mixed/a broken.jpg", "these bytes are no picture");
    writePhoto("pictures/Mixed/b good.png", 200, 150, rgba(90, 160, 90), rgba(200, 200, 40));
    // A point on the dialog's panel, away from its heading and text.
    const int px = 140, py = 160;
    std::uint32_t brokenInCell = 0, menuPixel = 0, dialogPixel = 0, menuAgain = 0;
    std::string message;
    std::vector<Step> steps = {stillClock("dlg_MainMenu"), clickPackage("Mixed")};
    // Six frames with a think tick each give the browser time to try both photos before the cells
    // are looked at.
    auto wait = waitFrames("dlg_MainMenu", 6);
    steps.insert(steps.end(), wait.begin(), wait.end());
    steps.push_back({"dlg_MainMenu", [&] {
                         PictureBrowser& browser = *screenFlow().mainMenu->browser;
                         ASSERT_EQ(browser.pictureCount(), 2);
                         EXPECT_TRUE(browser.items[0]->failed);
                         EXPECT_TRUE(browser.items[1]->hasThumbnail());
                         // The 100 x 75 mark lies in the middle of the first cell.
                         const Rect at = browser.getAbsoluteRect();
                         const int pitchX = (at.w - 2 * browser.margin) / browser.columns();
                         const int pitchY = (at.h - 2 * browser.margin) / browser.rows();
                         // The middle of the mark: the same sum as in firstThumbnail with a size
                         // of 100 x 75, plus half of each.
                         brokenInCell = frameAt(at.x + browser.margin + (pitchX - 100) / 2 + 50,
                                                at.y + browser.margin + (pitchY - 75) / 2 + 37);
                         // The look of the menu before the dialog, at a point the dialog will
                         // cover. The same point is read again with the dialog up and after it has
                         // closed.
                         menuPixel = frameAt(px, py);
                         clickCell(0);
                     }});
    steps.push_back({"dlg_CannotOpen", [&] {
                         message = control(front(), "lbl_CannotOpen_Message")->getText();
                         dialogPixel = frameAt(px, py);
                         clickOn(front(), "btn_CannotOpen_Ok");
                     }});
    steps.push_back({"dlg_MainMenu", [&] { menuAgain = frameAt(px, py); }});
    steps.push_back(click("dlg_MainMenu", "btn_MainMenu_Quit"));
    steps.push_back(click("dlg_AreYouSure", "btn_AreYouSure_Yes"));
    FlowScript script(ui(), steps);
    script.everyFrame = [this](const std::string&) { now += ZK_Game::kThinkInterval + 1; };
    runFlow(script);

    EXPECT_EQ(script.trace, "splash dlg_MainMenu dlg_CannotOpen dlg_MainMenu dlg_AreYouSure");
    // The pixel must match the broken mark, and the next check makes sure that the mark differs
    // from the placeholder there. Otherwise a cell still waiting for its thumbnail could pass.
    EXPECT_EQ(brokenInCell, textureColourAt(BrowserItem::brokenMark(), 50, 37)) << "the broken mark";
    EXPECT_NE(brokenInCell, textureColourAt(BrowserItem::placeholder(), 50, 37));
    EXPECT_EQ(message, "This picture cannot be opened: not a PNG, JPEG or BMP image.");
    const int panel = assets->getSkin("skn_dlg_CannotOpen").currentTexture();
    // The subtraction places the dialog's top-left corner at (120, 150), so the point on the
    // screen is (20, 10) of the panel's texture.
    EXPECT_EQ(dialogPixel, textureColourAt(panel, px - 120, py - 150)) << "the dialog is on the screen";
    EXPECT_NE(dialogPixel, menuPixel);
    EXPECT_EQ(menuAgain, menuPixel) << "the menu is back as it was";
}


/// With nothing to do, the preview and a game present nothing: the skins of
/// the screens on view, the menu's behind them included, stay loaded, so no
/// frame loads a skin again and counts as a change. The clock stands still.
TEST_F(ScreenFlowTest, ThePreviewAndAGameAtRestPresentNothing)
{
    writeFile("options.ini", "[ShowRules]\nDontShowPlace=1\n");
    // The cursor and the size limit of the skin cache are set for this test, so frames are
    // presented under the conditions in which a skin might be dropped and loaded again.
    ui().setMouseCursor(kDefaultCursorAsset);
    assets->skinCache().setByteBudget(kSkinCacheBudget);
    warpPointer(600, 20);
    int flipsAtStart = 0;
    int previewFlips = -1;
    int gameFlips = -1;
    auto playing = [] { return dynamic_cast<GameDialog*>(ui().children.back()); };
    std::vector<Step> steps = {stillClock("dlg_MainMenu"), {"dlg_MainMenu", [] { clickFirstPicture(); }}};
    // Appends one measurement: 5 frames to settle, a note of the flip count, 40 frames without
    // input, and then the difference. What comes next is passed in, because the preview and the
    // game are left in different ways.
    const auto restOn = [&](const std::string& screen, int& presented, std::function<void()> then) {
        for (const Step& step : waitFrames(screen, 5))
            steps.push_back(step);
        steps.push_back({screen, [&] { flipsAtStart = display->flips; }});
        for (const Step& step : waitFrames(screen, 40))
            steps.push_back(step);
        steps.push_back({screen, [this, &presented, &flipsAtStart, then] {
                             presented = display->flips - flipsAtStart;
                             then();
                         }});
    };
    restOn("dlg_Preview", previewFlips, [] { clickOn(front(), "btn_Preview_Play"); });
    restOn(kPlayScreen, gameFlips, [&] { clickOn(*playing(), GameDialog::kQuitName); });
    steps.push_back(click("dlg_LeaveGame", "btn_LeaveGame_Yes"));
    steps.push_back(click("dlg_MainMenu", "btn_MainMenu_Quit"));
    steps.push_back(click("dlg_AreYouSure", "btn_AreYouSure_Yes"));
    FlowScript script(ui(), steps);
    // Think ticks go on while the calendar stands still. The screens keep working, so a flip count
    // of 0 means that their work changed nothing on view.
    script.everyFrame = [](const std::string&) { now += ZK_Game::kThinkInterval + 1; };
    runFlow(script);
    ui().cursor = MouseCursor();

    EXPECT_EQ(previewFlips, 0) << "frames presented by the preview at rest";
    EXPECT_EQ(gameFlips, 0) << "frames presented by the place game at rest";
}

/// In a folder that may not be written: a game left by Quit says once that
/// it could not be kept, though it is left twice; a finished game shows the
/// best of the records file without itself, after the finished screen says
/// that its record could not be saved, and the records file stays whole.
TEST_F(ScreenFlowTest, WhatCannotBeWrittenIsToldOnceAndNoBestTimeIsAnnouncedThatWasNotKept)
{
    writeFile("options.ini", "[ShowRules]\nDontShowPlace=1\n");
    // Root may write into a folder whatever its permissions say, which would defeat the test. The
    // object has to live as long as the folder is locked.
    const testing_support::ActingAsPlayer player;
    ASSERT_TRUE(player.ok()) << "root writes into a read-only folder";
    std::string oldRecords;
    std::vector<std::string> messages;
    bool newBestShown = true;
    std::string bestTime;
    auto clickFirstPicture = [&] {
        PictureBrowser* browser = screenFlow().mainMenu->browser;
        // Done on the first visit to the menu alone. The old record needs the picture's name,
        // which is not known before the browser is filled, and the folder is locked last, once
        // everything that must be on the disk has been written.
        if (oldRecords.empty()) {
            GameRecord slow;
            slow.picture = browser->names.at(0);
            slow.mode = RecordBook::kPlaceMode;
            slow.seconds = 5000;
            slow.moves = 7;
            slow.date = "2026-12-20 09:00";
            oldRecords = RecordBook::format({slow});
            writeFile(RecordBook::kFileName, oldRecords);
            // The flow read its records when it started, so it has to be told to read the new
            // file.
            screenFlow().records->load();
            // Reading and entering stay allowed, writing does not. The game can still load its
            // data but can't create or replace a file.
            std::filesystem::permissions(".", std::filesystem::perms(0500));
        }
        const Rect at = browser->getAbsoluteRect();
        pushClick(at.x + at.w / browser->columns() / 2, at.y + at.h / browser->rows() / 2);
    };
    auto readMessage = [&] {
        messages.push_back(control(front(), "lbl_CannotOpen_Message")->getText());
        clickOn(front(), "btn_CannotOpen_Ok");
    };
    auto playing = [] { return dynamic_cast<GameDialog*>(ui().children.back()); };
    std::vector<Step> steps = {stillClock("dlg_MainMenu")};
    // The same game is left twice. A message is expected after the first time alone; if one came
    // after the second, no step would wait for it and the script would run into its limit.
    for (int left = 0; left < 2; ++left) {
        steps.push_back({"dlg_MainMenu", clickFirstPicture});
        steps.push_back(click("dlg_Preview", "btn_Preview_Play"));
        // A piece from the first bucket onto the board: a game with a move
        // is worth keeping.
        steps.push_back({kPlayScreen, [] {
                             pushClick(12 + 25, 372 + 25);
                             pushClick(12 + 25, 56 + 25);
                         }});
        steps.push_back({kPlayScreen, [&] { clickOn(*playing(), GameDialog::kQuitName); }});
        steps.push_back(click("dlg_LeaveGame", "btn_LeaveGame_Yes"));
        if (left == 0)
            steps.push_back({"dlg_CannotOpen", readMessage});
    }
    steps.push_back({"dlg_MainMenu", clickFirstPicture});
    steps.push_back(click("dlg_Preview", "btn_Preview_Play"));
    // Keeps everyFrame from clicking Hint in the first two games, which have to be left
    // unfinished.
    bool finishing = false;
    steps.push_back({kPlayScreen, [&] {
                         DrivenCalendar::now += 100;
                         finishing = true;
                     }});
    steps.push_back({"dlg_Finished", [&] {
                         newBestShown = finishedControl<Label>("lbl_Finished_NewBest")->visible;
                         bestTime = finishedControl<Label>("lbl_Finished_BestTime")->getText();
                         clickOn(front(), "btn_Finished_Continue");
                     }});
    steps.push_back({"dlg_CannotOpen", readMessage});
    steps.push_back(click("dlg_MainMenu", "btn_MainMenu_Quit"));
    steps.push_back(click("dlg_AreYouSure", "btn_AreYouSure_Yes"));
    FlowScript script(ui(), steps);
    script.everyFrame = [&](const std::string& front) {
        if (front != kPlayScreen)
            return;
        now += ZK_Game::kThinkInterval + 1;
        GameDialog& screen = *playing();
        if (finishing && !screen.board()->isSolved())
            clickOn(screen, GameDialog::kHintName);
    };
    runFlow(script);
    // Writing is allowed again before the checks, so that the folder can be cleaned up after the
    // test.
    std::filesystem::permissions(".", std::filesystem::perms(0700));

    EXPECT_EQ(messages, (std::vector<std::string>{"Your game could not be kept: the folder may not be written.",
                                                  "Your record could not be saved: the folder may not be written."}));
    EXPECT_FALSE(newBestShown) << "the game's time is not a kept best";
    // 5000 seconds are 1:23:20, the time of the old record. The game just finished took about 100
    // seconds and would be the best if it had been kept.
    EXPECT_EQ(bestTime, "best 1:23:20");
    std::string onDisk;
    ASSERT_TRUE(zel::readWholeFile(RecordBook::kFileName, onDisk));
    // Compared as a whole: a failed save must not leave a shortened or half-written file.
    EXPECT_EQ(onDisk, oldRecords);
    EXPECT_NE(logText().find("Screen shown: dlg_CannotOpen"), std::string::npos);
}

} // namespace
/// Options accepted in a folder that may not be written: the player is told
/// once the options close, over the main menu, and the options file stays
/// as it was.
TEST_F(ScreenFlowTest, SettingsThatCannotBeWrittenAreToldOverTheMainMenu)
{
    const std::string before = "[Sound]\nFXVolume=10\nMusicVolume=20\n";
    writeFile("options.ini", before);
    const testing_support::ActingAsPlayer player;
    ASSERT_TRUE(player.ok()) << "root writes into a read-only folder";
    std::string message;
    FlowScript script(ui(), {
        stillClock("dlg_MainMenu"),
        {"dlg_MainMenu", [&] {
             // Locked just before the options open, so the start of the flow can still write and
             // the failure falls on the save alone.
             std::filesystem::permissions(".", std::filesystem::perms(0500));
             clickOn(front(), "btn_MainMenu_Options");
         }},
        click("dlg_Options", "btn_Options_Ok"),
        {"dlg_CannotOpen", [&] {
             message = control(front(), "lbl_CannotOpen_Message")->getText();
             clickOn(front(), "btn_CannotOpen_Ok");
         }},
        click("dlg_MainMenu", "btn_MainMenu_Quit"),
        click("dlg_AreYouSure", "btn_AreYouSure_Yes"),
    });
    runFlow(script);
    std::filesystem::permissions(".", std::filesystem::perms(0700));

    EXPECT_EQ(message, "Your settings could not be saved: the folder may not be written.");
    // The message comes after the options have closed. They must not stay open or come back
    // because the save failed.
    EXPECT_EQ(script.trace, "splash dlg_MainMenu dlg_Options dlg_CannotOpen dlg_MainMenu dlg_AreYouSure");
    std::string onDisk;
    ASSERT_TRUE(zel::readWholeFile("options.ini", onDisk));
    EXPECT_EQ(onDisk, before);
}

} // namespace testing_support

namespace testing_support {
namespace {

/// A player whose language is French: the main menu, the preview and the
/// quit question show the French catalogue's texts, and a game left in the
/// preview is offered again under its French name.
TEST_F(ScreenFlowTest, InFrenchTheMenuThePreviewAndTheQuestionSpeakFrench)
{
    // The language is set before the flow is built, so the dialogs get their texts from the French
    // catalogue from the start.
    ASSERT_TRUE(assets->texts().choose("fr"));
    writeFile("options.ini", "[ShowRules]\nDontShowPlace=1\n");
    std::vector<std::string> shown;
    // Appends the texts in the order the names are given. The expected list at the end runs
    // through the three screens in that same order.
    auto read = [&shown](const std::vector<const char*>& names) {
        for (const char* name : names)
            shown.push_back(control(front(), name)->getText());
    };
    FlowScript script(ui(), {
        stillClock("dlg_MainMenu"),
        {"dlg_MainMenu",
         [&] {
             read({"btn_MainMenu_Quit", "btn_MainMenu_Credits", "lbl_MainMenu_Packages"});
             clickFirstPicture();
         }},
        {"dlg_Preview",
         [&] {
             read({"lbl_Preview_Place", "lbl_Preview_Difficulty", "btn_Preview_Back", "btn_Preview_Play"});
             clickOn(front(), "btn_Preview_Back");
         }},
        click("dlg_MainMenu", "btn_MainMenu_Quit"),
        {"dlg_AreYouSure",
         [&] {
             read({"lbl_AreYouSure_Question", "btn_AreYouSure_Yes"});
             clickOn(front(), "btn_AreYouSure_Yes");
         }},
    });
    runFlow(script);
    EXPECT_EQ(script.trace, "splash dlg_MainMenu dlg_Preview dlg_MainMenu dlg_AreYouSure");
    EXPECT_EQ(shown, (std::vector<std::string>{"Quitter", "Crédits", "Paquets d'images", "Placement", "Difficulté",
                                               "Retour", "Jouer", "Voulez-vous vraiment quitter ?", "Oui"}));
}

// The name under which the jigsaw's play screen appears in steps and traces.
const char* const kJigsawScreen = "dlg_JigsawPlay";

/// The flow with jigsaw games on the table.
class JigsawFlowTest : public ScreenFlowTest {
protected:
    static JigsawGameDialog* jigsawInFront()
    {
        // Null when there is no child or the last one is something else. The steps that use it
        // directly wait for the jigsaw's play screen, where it can't be null.
        return ui().children.empty() ? nullptr : dynamic_cast<JigsawGameDialog*>(ui().children.back());
    }

    /// One mouse drag on the jigsaw's table, pushed at once for the next frame:
    /// the first loose piece (or the one on top of it) taken by the middle of its
    /// cell and let go with that middle over its place in the frame.
    static bool dragOneHome(JigsawGameDialog& screen)
    {
        JigsawBoard& board = *screen.board();
        const JigsawCut& cut = board.cut();
        JigsawTableView& view = *screen.view();
        // Goes through the pieces until one loose piece can be picked. Fixed pieces are passed
        // over, as they already lie in their places.
        for (int wanted = 0; wanted < board.pieceCount(); ++wanted) {
            if (board.isFixed(wanted))
                continue;
            const auto middle = [&](int piece, double& x, double& y) {
                const CutPoint corner = cut.cellCorner(piece);
                const PixelBox box = cut.mask(piece).box;
                // A piece's place is the corner of its mask's box on the table, while the cell's
                // corner and the box are given in the picture. With a place of 200, a corner of
                // 100, a cell 60 wide and a box from 90, the middle is 200 + 100 + 30 - 90 = 240.
                x = board.place(piece).x + corner.x + cut.cellWidth() / 2 - box.x;
                y = board.place(piece).y + corner.y + cut.cellHeight() / 2 - box.y;
            };
            double x = 0, y = 0;
            middle(wanted, x, y);
            int fromX = 0, fromY = 0;
            view.screenPoint(x, y, fromX, fromY);
            // The screen point is a whole pixel, so it is turned back into a table point before
            // the board is asked. The piece found is then the one the mouse will really hit and
            // not the one at the unrounded position.
            double tx = 0, ty = 0;
            view.tablePoint(fromX, fromY, tx, ty);
            const int taken = board.pieceAt(static_cast<int>(tx), static_cast<int>(ty));
            // With nothing to take at that point, or a fixed piece there, this piece is left for a
            // later call and the next one is tried.
            if (taken < 0 || board.isFixed(taken))
                continue;
            middle(taken, x, y);
            const PixelBox home = board.homeBox(taken);
            // Adds the way from the piece's present place to its home, so the middle of the cell
            // ends up over its place in the frame.
            const double homeX = x - board.place(taken).x + home.x;
            const double homeY = y - board.place(taken).y + home.y;
            int toX = 0, toY = 0;
            view.screenPoint(homeX, homeY, toX, toY);
            // The pointer arrives first and then presses. The drag passes through the half-way
            // point with the left button held and ends on the target before the button is let go,
            // as a hand would do it.
            pushMotion(fromX, fromY);
            pushButton(true, fromX, fromY);
            pushMotion((fromX + toX) / 2, (fromY + toY) / 2, 0, 0, SDL_BUTTON(1));
            pushMotion(toX, toY, 0, 0, SDL_BUTTON(1));
            pushButton(false, toX, toY);
            // One drag per call. The board changes when the events are handled, so a second drag
            // worked out now would rest on old positions.
            return true;
        }
        return false;
    }

    /// A checksum of the table's pixels in the last frame.
    static std::uint64_t tableChecksum(const RecordingDisplay& display, const JigsawGameDialog& screen)
    {
        const Rect at = screen.view()->getAbsoluteRect();
        std::uint64_t sum = 1469598103934665603ull;
        for (int y = at.y; y < at.y + at.h; ++y)
            for (int x = at.x; x < at.x + at.w; ++x)
                sum = (sum ^ colourAt(display.lastFrame, x, y)) * 1099511628211ull;
        return sum;
    }
};

TEST_F(JigsawFlowTest, WithoutTheHintImageItsWellNamesThePicture)
{
    std::string expectedName;
    std::vector<std::string> names;
    std::vector<bool> shown;
    auto look = [&] {
        // The label is read and then Escape leaves the game, so each round of the loop below ends
        // with the leave question.
        const UIThing* label = control(*jigsawInFront(), "lbl_JigsawPlay_WellName");
        names.push_back(label->getText());
        shown.push_back(label->visible);
        for (int down = 1; down >= 0; --down)
            pushKey(down != 0, SDLK_ESCAPE);
    };
    std::vector<Step> steps = {stillClock("dlg_MainMenu")};
    for (int hintOn = 0; hintOn < 2; ++hintOn) {
        // Two rounds with the same picture: first without the hint image and then with it.
        steps.push_back({"dlg_MainMenu", [&] {
                             expectedName = pictureDisplayName(fileTitle(screenFlow().mainMenu->browser->names.at(0)));
                             clickFirstPicture();
                         }});
        steps.push_back(click("dlg_Preview", "btn_Preview_Jigsaw"));
        // In the first round one click switches the hint image off. In the second the toggle may
        // have kept its state, so it is asked first and clicked only if the hint is off.
        if (hintOn == 0)
            steps.push_back(click("dlg_Preview", "tgl_Preview_Hint"));
        else
            steps.push_back({"dlg_Preview", [] {
                                 if (!static_cast<ChooseModeDlg&>(front()).hint())
                                     clickOn(front(), "tgl_Preview_Hint");
                             }});
        steps.push_back(click("dlg_Preview", "btn_Preview_Play"));
        steps.push_back({"dlg_JigsawPlay", look});
        steps.push_back(click("dlg_LeaveGame", "btn_LeaveGame_Yes"));
    }
    steps.push_back(click("dlg_MainMenu", "btn_MainMenu_Quit"));
    steps.push_back(click("dlg_AreYouSure", "btn_AreYouSure_Yes"));
    FlowScript script(ui(), steps);
    runFlow(script);

    // The label is visible in the first round and hidden in the second. Its text is the picture's
    // name both times.
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    EXPECT_EQ(names, (std::vector<std::string>{expectedName, expectedName}));
}

TEST_F(JigsawFlowTest, AJigsawGatheredByEdgesAndPlayedByMouseDragsEndsOnTheFinishedScreenWithItsRecord)
{
    std::string pictureName;
    int count = 0;
    int drags = 0;
    bool edgesGathered = false;
    // Start values for a search of the largest and the smallest edge: any real position replaces
    // them.
    int bordersRight = 0, innersLeft = 1 << 30, borders = 0;
    std::string joinedShown, finishedMoves;
    bool ribbon = false;
    bool newBestShown = false;
    // A game as quick before, finished with hints: a game played without
    // hints beats it.
    auto writeHintedRecord = [&] {
        // The old record has 0 seconds, so no game can beat it by time. The calendar stands still
        // and the new game takes 0 seconds too, which leaves the hints to decide.
        GameRecord hinted;
        hinted.picture = pictureName;
        hinted.mode = RecordBook::kJigsawMode;
        hinted.pieces = 24;
        hinted.seconds = 0;
        hinted.moves = 3;
        hinted.hintHalves = 4;
        hinted.date = "2026-12-20 09:00";
        writeFile(RecordBook::kFileName, RecordBook::format({hinted}));
        // The flow's records were read before this file existed, so they are loaded again.
        screenFlow().records->load();
    };
    FlowScript script(ui(), {
        stillClock("dlg_MainMenu"),
        {"dlg_MainMenu", [&] {
             pictureName = screenFlow().mainMenu->browser->names.at(0);
             writeHintedRecord();
             clickFirstPicture();
         }},
        click("dlg_Preview", "btn_Preview_Jigsaw"),
        click("dlg_Preview", "btn_Preview_Play"),
        {kJigsawScreen, [&] { clickOn(*jigsawInFront(), JigsawGameDialog::kEdgesName); }},
        {kJigsawScreen, [&] {
             // Measured in the frame after the click on Edges. everyFrame has already run for this
             // frame, so setting the flag here lets the first drag start in the next one, when the
             // layout has been recorded.
             JigsawBoard& board = *jigsawInFront()->board();
             count = board.pieceCount();
             edgesGathered = true;
             for (int piece = 0; piece < count; ++piece) {
                 const PixelBox box = board.boxOnTable(piece);
                 if (board.cut().isBorder(piece)) {
                     ++borders;
                     // The right-most edge of all border pieces is held against the left-most edge
                     // of the others. If the first isn't beyond the second, the two groups are
                     // fully apart.
                     bordersRight = std::max(bordersRight, box.x + box.width);
                 } else {
                     innersLeft = std::min(innersLeft, box.x);
                 }
             }
         }},
        {"dlg_Finished", [&] {
             finishedMoves = finishedControl<Label>("lbl_Finished_Moves")->getText();
             newBestShown = finishedControl<Label>("lbl_Finished_NewBest")->visible;
             clickOn(front(), "btn_Finished_Continue");
         }},
        {"dlg_MainMenu", [&] {
             // The marks are bits in one number, so the jigsaw's bit is picked out and the others
             // don't matter.
             ribbon = (screenFlow().mainMenu->browser->marks(pictureName) & PictureBrowser::SolvedInJigsawMode) != 0;
             clickOn(front(), "btn_MainMenu_Quit");
         }},
        click("dlg_AreYouSure", "btn_AreYouSure_Yes"),
    });
    script.everyFrame = [&](const std::string& front) {
        if (front != kJigsawScreen)
            return;
        now += ZK_Game::kThinkInterval + 1;
        JigsawGameDialog& screen = *jigsawInFront();
        joinedShown = control(screen, JigsawGameDialog::kJoinedName)->getText();
        // The drag is made only when the first conditions hold, and it is counted only when a
        // piece was found. The count can then be compared with the moves the game recorded.
        if (edgesGathered && !screen.board()->isSolved() && dragOneHome(screen))
            ++drags;
    };
    runFlow(script);

    EXPECT_EQ(script.trace, "splash dlg_MainMenu dlg_Preview dlg_JigsawPlay dlg_Finished dlg_MainMenu dlg_AreYouSure");
    EXPECT_EQ(count, 24) << "the definition's piece count";
    // A 6 x 4 jigsaw has 24 pieces, of which the inner 4 x 2 touch no edge: 24 - 8 = 16.
    EXPECT_EQ(borders, 16);
    EXPECT_LE(bordersRight, innersLeft) << "Edges lays the border pieces left of all others";
    EXPECT_EQ(joinedShown, "24 / 24");
    EXPECT_TRUE(ribbon) << "the thumbnail wears the jigsaw's ribbon";
    EXPECT_EQ(finishedMoves, intToString(drags)) << "every drag counted one move";
    EXPECT_TRUE(newBestShown) << "a game played without hints beats one as quick finished with hints";
    RecordBook book(RecordBook::kFileName);
    book.load();
    // The hinted record stays first and the new one follows, so the index 1 below is the game just
    // played.
    ASSERT_EQ(book.records().size(), 2u);
    EXPECT_EQ(book.records()[1].mode, RecordBook::kJigsawMode);
    EXPECT_EQ(book.records()[1].pieces, 24);
    EXPECT_EQ(book.records()[1].moves, drags);
    EXPECT_EQ(book.records()[1].hintHalves, 0);
    EXPECT_TRUE(book.best(pictureName, RecordBook::kJigsawMode, 24).solved);
    // A jigsaw of 48 pieces was never finished. The best of 24 must not be offered for it.
    EXPECT_FALSE(book.best(pictureName, RecordBook::kJigsawMode, 48).solved) << "records per piece count";
}

TEST_F(JigsawFlowTest, AJigsawLeftHalfDoneComesBackWithTheSameTableAndGroupsAndFinishes)
{
    std::string pictureName;
    std::vector<JigsawBoard::Place> placesLeft, placesResumed;
    std::vector<int> stackingLeft, stackingResumed;
    std::uint64_t tableLeft = 0, tableResumed = 0;
    int movesLeft = -1, movesResumed = -1, movesBeforeKeys = -1;
    bool resumeOffered = false, keptAfterFinish = true;
    int drags = 0;
    bool resumed = false;
    FlowScript script(ui(), {
        stillClock("dlg_MainMenu"),
        {"dlg_MainMenu", [&] { pictureName = screenFlow().mainMenu->browser->names.at(0); clickFirstPicture(); }},
        click("dlg_Preview", "btn_Preview_Jigsaw"),
        click("dlg_Preview", "btn_Preview_Play"),
        {kJigsawScreen, [&] {
             // Two pieces joined beside each other away from the frame.
             JigsawGameDialog& screen = *jigsawInFront();
             JigsawBoard& board = *screen.board();
             // Moves piece 1 directly on the board. The distance brings it to the same offset from
             // piece 0 as in the finished picture: with piece 0 at 100, homes 0 and 60 and piece 1
             // at 300, it is dragged by 100 + 60 - 300 = -140.
             board.grab(1);
             const PixelBox a = board.homeBox(0), b = board.homeBox(1);
             board.drag(board.place(0).x + (b.x - a.x) - board.place(1).x,
                        board.place(0).y + (b.y - a.y) - board.place(1).y);
             board.release();
             // The board was changed without an event, so the view has to be told that it must
             // draw again.
             screen.view()->setDirty(true);
         }},
        {kJigsawScreen, [&] { dragOneHome(*jigsawInFront()); }},
        {kJigsawScreen, [&] { dragOneHome(*jigsawInFront()); }},
        {kJigsawScreen, [&] {
             // The count before the keys. Tab, the arrow and Enter together are expected to make
             // one move, and later the total is compared with this number plus one.
             movesBeforeKeys = jigsawInFront()->board()->moves();
             for (SDLKey key : {SDLK_TAB, SDLK_RIGHT, SDLK_RETURN}) {
                 pushKey(true, key);
                 pushKey(false, key);
             }
         }},
        // The pointer moving over the table takes the keyboard's frame away.
        {kJigsawScreen, [&] {
             const Rect at = jigsawInFront()->view()->getAbsoluteRect();
             pushMotion(at.x + 3, at.y + 3);
         }},
        {kJigsawScreen, [] {}},
        {kJigsawScreen, [&] {
             // Everything about the table is noted in the same frame: places, stacking, moves and
             // the look. Escape comes last, so the saved game has to match just this state.
             JigsawGameDialog& screen = *jigsawInFront();
             placesLeft = screen.board()->places();
             stackingLeft = screen.board()->stacking();
             movesLeft = screen.board()->moves();
             tableLeft = tableChecksum(*display, screen);
             pushKey(true, SDLK_ESCAPE);
         }},
        click("dlg_LeaveGame", "btn_LeaveGame_Yes"),
        {"dlg_MainMenu", [&] { clickFirstPicture(); }},
        {"dlg_Preview", [&] {
             auto& preview = static_cast<ChooseModeDlg&>(front());
             resumeOffered = preview.resumeButton->visible && preview.mode() == ChooseModeDlg::kJigsawModeId;
             clickOn(front(), "btn_Preview_Resume");
         }},
        {kJigsawScreen, [] {}},
        {kJigsawScreen, [&] {
             JigsawGameDialog& screen = *jigsawInFront();
             placesResumed = screen.board()->places();
             stackingResumed = screen.board()->stacking();
             movesResumed = screen.board()->moves();
             tableResumed = tableChecksum(*display, screen);
             // Lets everyFrame begin with its drags. It is set after the resumed table has been
             // recorded, so the comparison isn't disturbed by the first of them.
             resumed = true;
         }},
        {"dlg_Finished", [&] {
             keptAfterFinish = std::filesystem::exists(screenFlow().saves->pathFor(pictureName, SavedGame::Mode::Jigsaw));
             clickOn(front(), "btn_Finished_Continue");
         }},
        click("dlg_MainMenu", "btn_MainMenu_Quit"),
        click("dlg_AreYouSure", "btn_AreYouSure_Yes"),
    });
    script.everyFrame = [&](const std::string& front) {
        if (front != kJigsawScreen)
            return;
        now += ZK_Game::kThinkInterval + 1;
        JigsawGameDialog& screen = *jigsawInFront();
        if (resumed && !screen.board()->isSolved() && dragOneHome(screen))
            ++drags;
    };
    runFlow(script);

    EXPECT_EQ(script.trace, "splash dlg_MainMenu dlg_Preview dlg_JigsawPlay dlg_LeaveGame dlg_MainMenu "
                            "dlg_Preview dlg_JigsawPlay dlg_Finished dlg_MainMenu dlg_AreYouSure");
    EXPECT_TRUE(resumeOffered) << "the preview offers the jigsaw in progress";
    ASSERT_EQ(placesLeft.size(), 24u);
    // Piece 1 has to belong to the group of piece 0. Without that, the equal places below would
    // not show that groups are saved too.
    EXPECT_EQ(placesLeft[1].group, 0) << "the two pieces were joined";
    EXPECT_EQ(placesResumed, placesLeft) << "the same places, turns and groups";
    EXPECT_EQ(stackingResumed, stackingLeft);
    EXPECT_EQ(movesResumed, movesLeft);
    EXPECT_EQ(movesLeft, movesBeforeKeys + 1) << "Tab, Right and Enter moved a piece";
    // The checksums cover what the data can't: a wrong drawing order or a leftover frame would
    // change the pixels although the places are equal.
    EXPECT_EQ(tableResumed, tableLeft) << "the table looks as it was left";
    EXPECT_GT(drags, 0);
    EXPECT_FALSE(keptAfterFinish) << "a finished jigsaw's saved game is dropped";
}

/// Place games on the screen flow, played piece by piece.
class PlaceFlowTest : public ScreenFlowTest {
protected:
    /// The bucket of the play screen numbered n (1 to 6).
    static PieceBucket* bucketOf(GameDialog& screen, int n)
    {
        // Bucket 1 is the control "cus_PlayScreen_OnDeck1". The result is null if that control
        // isn't a bucket.
        return dynamic_cast<PieceBucket*>(control(screen, "cus_PlayScreen_OnDeck" + std::to_string(n)));
    }

    /// The centre of a cell of the place board, on the screen.
    static zel::Point cellCentre(const Layout& board, int column, int row)
    {
        const Rect area = board.getAbsoluteRect();
        // The cell's rectangle is relative to the board, so the board's own corner is added to get
        // a point for the mouse.
        const Rect square = board.grid().cellRect(column, row);
        return {area.x + square.x + square.w / 2, area.y + square.y + square.h / 2};
    }

    /// Puts the shown piece of the first bucket that has one on its own cell,
    /// by the mouse (a click on the bucket, one on the cell) or by the keys (the
    /// bucket's number, the arrows from the board cursor, Enter). False when the
    /// buckets are empty.
    static bool placeNextPiece(GameDialog& screen, bool byKeys)
    {
        for (int n = 1; n <= LayoutPuzzle::kBuckets; ++n) {
            PieceBucket* bucket = bucketOf(screen, n);
            const Piece* piece = bucket ? bucket->shownPiece() : nullptr;
            // An empty bucket shows no piece, so the next one is tried. The order of the buckets
            // decides which piece is placed next.
            if (!piece)
                continue;
            const Layout& board = *screen.board();
            if (!byKeys) {
                const Rect at = bucket->getAbsoluteRect();
                // Both clicks go out together: the first takes the piece from the bucket, the
                // second puts it on its cell.
                pushClick(at.x + at.w / 2, at.y + at.h / 2);
                const zel::Point home = cellCentre(board, piece->homeColumn(), piece->homeRow());
                pushClick(home.x, home.y);
                return true;
            }
            // The codes of the digit keys follow one another in SDL, so bucket 3 is SDLK_1 + 2.
            pushKey(true, static_cast<SDLKey>(SDLK_1 + n - 1));
            const Rect cursor = board.cursorRect();
            // The cursor is read now, before the queued keys are handled, so the arrows count from
            // where it stands. From column 3 to a home in column 5 the difference is 2, which
            // makes two presses of Right; a negative one goes left.
            const int dx = piece->homeColumn() - board.grid().columnAt(cursor.x);
            const int dy = piece->homeRow() - board.grid().rowAt(cursor.y);
            for (int step = 0; step < std::abs(dx); ++step)
                pushKey(true, dx > 0 ? SDLK_RIGHT : SDLK_LEFT);
            for (int step = 0; step < std::abs(dy); ++step)
                pushKey(true, dy > 0 ? SDLK_DOWN : SDLK_UP);
            // Enter drops the piece after the arrows. The keys stay in this order in the queue, so
            // all of them can be pushed in one frame.
            pushKey(true, SDLK_RETURN);
            return true;
        }
        return false;
    }
};

// One size of the place board: the preview's button that chooses it, the number of squares it must
// give, and whether the pieces are placed by keys or by mouse.
struct SizeCase {
    const char* name;
    const char* difficultyButton;
    int squares;
    bool byKeys;
};

// Lets GoogleTest print the name of a case in its reports instead of its raw bytes.
void PrintTo(const SizeCase& size, std::ostream* out)
{
    *out << size.name;
}

class PlaceSizeFlowTest : public PlaceFlowTest, public ::testing::WithParamInterface<SizeCase> {};

/// The player chooses 12 or 108 squares in the preview and places every
/// piece by hand; the game ends on the finished screen with a record of its
/// own size beside the player's older record of 48 squares, which stays.
TEST_P(PlaceSizeFlowTest, ASizeChosenInThePreviewIsPlayedToTheEndAndRecordedBesideThe48Record)
{
    const SizeCase& size = GetParam();
    writeFile("options.ini", "[ShowRules]\nDontShowPlace=1\n");
    std::string pictureName, oldSection, finishedMoves;
    int previewDifficulty = -1, columns = 0, rows = 0, placed = 0, solvedMoves = -1;
    GameDialog* playing = nullptr;
    FlowScript script(ui(), {
        stillClock("dlg_MainMenu"),
        {"dlg_MainMenu",
         [&] {
             PictureBrowser& browser = *screenFlow().mainMenu->browser;
             pictureName = browser.names.at(0);
             // Written as text on purpose: this record has no key for the number of pieces, and it
             // must be read as one of 48 squares and be left as it is.
             oldSection = "[Record 1]\nPicture = " + RecordBook::encode(pictureName) +
                          "\nMode = place\nDifficulty = 0\nSeconds = 300\nMoves = 60\nHintHalves = 0\n"
                          "Date = 2026-12-01 10:00\n";
             writeFile(RecordBook::kFileName, std::string(RecordBook::kEncodedHeader) + "\n\n" + oldSection);
             clickCell(0);
         }},
        click("dlg_Preview", size.difficultyButton),
        {"dlg_Preview",
         [&] {
             previewDifficulty = static_cast<ChooseModeDlg&>(front()).difficulty();
             clickOn(front(), "btn_Preview_Play");
         }},
        {kPlayScreen,
         [&] {
             playing = dynamic_cast<GameDialog*>(ui().children.back());
             // The grid is read from the running board, so the size is checked where it is played
             // and not just where it was chosen.
             columns = playing->board()->grid().columns();
             rows = playing->board()->grid().rows();
             DrivenCalendar::now += 100;
         }},
        {"dlg_Finished",
         [&] {
             finishedMoves = finishedControl<Label>("lbl_Finished_Moves")->getText();
             clickOn(front(), "btn_Finished_Continue");
         }},
        click("dlg_MainMenu", "btn_MainMenu_Quit"),
        click("dlg_AreYouSure", "btn_AreYouSure_Yes"),
    });
    script.everyFrame = [&](const std::string& front) {
        if (front != kPlayScreen)
            return;
        auto* screen = dynamic_cast<GameDialog*>(ui().children.back());
        now += ZK_Game::kThinkInterval + 1;
        if (screen->board()->isSolved()) {
            solvedMoves = screen->board()->moves();
            Mix_HaltChannel(-1);
        } else if (!screen->heldPiece() && placeNextPiece(*screen, size.byKeys)) {
            ++placed;
        }
    };
    runFlow(script);

    EXPECT_EQ(script.trace, "splash dlg_MainMenu dlg_Preview dlg_PlayScreen dlg_Finished dlg_MainMenu dlg_AreYouSure");
    // The preview numbers its sizes from 0, so the smallest is 0 and the largest 2.
    EXPECT_EQ(previewDifficulty, size.squares == 12 ? 0 : 2);
    EXPECT_EQ(columns * rows, size.squares);
    EXPECT_EQ(placed, size.squares) << "every piece by hand, none by a hint";
    EXPECT_EQ(solvedMoves, size.squares);
    EXPECT_NE(finishedMoves.find(std::to_string(size.squares)), std::string::npos) << finishedMoves;

    const std::string text = readFile(RecordBook::kFileName);
    // The old section is searched for in full, so even a key added to it would fail the test.
    EXPECT_NE(text.find(oldSection), std::string::npos) << "the 48 record is untouched: " << text;
    EXPECT_NE(text.find("Mode = place\nDifficulty = 0\nPieces = " + std::to_string(size.squares) + "\n"),
              std::string::npos)
        << text;
    RecordBook written(RecordBook::kFileName);
    written.load();
    ASSERT_EQ(written.records().size(), 2u);
    // The best of this size and the best of 48 are asked for separately. If the sizes were mixed,
    // one of the two games would show up under the other's numbers.
    const RecordBook::Best own = written.best(pictureName, RecordBook::kPlaceMode, size.squares);
    EXPECT_TRUE(own.solved);
    EXPECT_EQ(own.moves, size.squares);
    const RecordBook::Best standard = written.best(pictureName, RecordBook::kPlaceMode, RecordBook::kStandardSquares);
    EXPECT_EQ(standard.seconds, 300);
    EXPECT_EQ(standard.moves, 60);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlaceSizeFlowTest,
                         ::testing::Values(SizeCase{"squares_12_by_mouse", "btn_Preview_Easy", 12, false},
                                           SizeCase{"squares_108_by_keys", "btn_Preview_Hard", 108, true}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

/// A place game of 108 squares left by Quit keeps its size: the preview
/// shows "Hard" chosen and disabled while it offers Resume, and Resume
/// brings back the 12 x 9 board with the pieces where they were.
TEST_F(PlaceFlowTest, ASaved108SquareGameIsResumedAt108Squares)
{
    writeFile("options.ini", "[ShowRules]\nDontShowPlace=1\n");
    std::string pictureName;
    SavedGame kept;
    bool keptRead = false, resumeVisible = false, hardChecked = false, hardEnabled = true;
    int shownDifficulty = -1, resumedColumns = 0, resumedRows = 0;
    std::vector<SavedGame::PieceSpot> resumedSpots;
    std::vector<std::pair<int, int>> dropped;
    auto playing = [] { return dynamic_cast<GameDialog*>(ui().children.back()); };
    FlowScript script(ui(), {
        stillClock("dlg_MainMenu"),
        {"dlg_MainMenu", [&] {
             pictureName = screenFlow().mainMenu->browser->names.at(0);
             clickCell(0);
         }},
        click("dlg_Preview", "btn_Preview_Hard"),
        click("dlg_Preview", "btn_Preview_Play"),
        {kPlayScreen, [&] {
             // Two pieces from the first bucket onto the first two cells.
             GameDialog& screen = *playing();
             DrivenCalendar::now += 30;
             // The middle of the first bucket, taken from the control itself. It is clicked twice,
             // and the second click takes the piece the bucket shows after the first has gone.
             const Rect at = bucketOf(screen, 1)->getAbsoluteRect();
             for (int column = 0; column < 2; ++column) {
                 pushClick(at.x + at.w / 2, at.y + at.h / 2);
                 const zel::Point cell = cellCentre(*screen.board(), column, 0);
                 pushClick(cell.x, cell.y);
             }
         }},
        {kPlayScreen, [] {}},
        {kPlayScreen, [&] { clickOn(*playing(), GameDialog::kQuitName); }},
        click("dlg_LeaveGame", "btn_LeaveGame_Yes"),
        {"dlg_MainMenu", [&] {
             // Reads the saved file from the disk and decodes it, so the size is checked in what
             // was stored and not just in what comes back on the screen.
             std::string bytes, why;
             keptRead = zel::readWholeFile(screenFlow().saves->pathFor(pictureName, true), bytes) &&
                        SavedGame::decode(bytes, kept, why);
             clickCell(0);
         }},
        {"dlg_Preview", [&] {
             auto& preview = static_cast<ChooseModeDlg&>(front());
             resumeVisible = preview.resumeButton->visible;
             shownDifficulty = preview.difficulty();
             hardChecked = preview.difficultyButtons[2]->checked;
             hardEnabled = preview.difficultyButtons[2]->enabled;
             clickOn(front(), "btn_Preview_Resume");
         }},
        {kPlayScreen, [&] {
             // The grid and the pieces are read from the resumed board before it is left again. 12
             // x 9 makes the 108 squares.
             GameDialog& screen = *playing();
             resumedColumns = screen.board()->grid().columns();
             resumedRows = screen.board()->grid().rows();
             resumedSpots = dynamic_cast<LayoutPuzzle*>(screen.board())->pieceSpots();
             clickOn(screen, GameDialog::kQuitName);
         }},
        click("dlg_LeaveGame", "btn_LeaveGame_Yes"),
        click("dlg_MainMenu", "btn_MainMenu_Quit"),
        click("dlg_AreYouSure", "btn_AreYouSure_Yes"),
    });
    script.everyFrame = [&](const std::string& front) {
        if (front == kPlayScreen)
            now += ZK_Game::kThinkInterval + 1;
    };
    runFlow(script);

    ASSERT_TRUE(keptRead);
    EXPECT_EQ(kept.placeSize, 2);
    EXPECT_EQ(kept.pieces.size(), 108u);
    EXPECT_TRUE(resumeVisible);
    EXPECT_EQ(shownDifficulty, 2);
    EXPECT_TRUE(hardChecked) << "the kept size is shown chosen";
    EXPECT_FALSE(hardEnabled) << "and cannot be changed while Resume is offered";
    EXPECT_EQ(resumedColumns, 12);
    EXPECT_EQ(resumedRows, 9);
    ASSERT_EQ(resumedSpots.size(), 108u);
    for (const SavedGame::PieceSpot& spot : resumedSpots)
        if (spot.bucket == SavedGame::kOnBoard)
            dropped.emplace_back(spot.column, spot.row);
    // The pieces come in their own order and not in that of the cells. Sorting makes the
    // comparison independent of which two pieces the bucket gave.
    std::sort(dropped.begin(), dropped.end());
    EXPECT_EQ(dropped, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}}));
}

/// The menu's look sampled at the middle of every fourth logical unit of
/// the plane: what the window shows of the plane at any scale.
std::vector<std::uint32_t> planeSamples(const SDLDisplay& display, SDL_Surface* frame)
{
    std::vector<std::uint32_t> samples;
    const PlaneMapping& map = display.mapping();
    // Half a logical unit in device pixels, so each sample lies inside its unit and not on the
    // edge to the next. At scale 3 and at 2.25 this is 1.
    const int half = static_cast<int>(map.scale() / 2);
    // 120 rows of 160 samples, stored row by row. blackenedAround relies on this order to find the
    // position of a sample again.
    for (int y = 0; y < 480; y += 4)
        for (int x = 0; x < 640; x += 4)
            samples.push_back(colourAt(frame, map.deviceX(x) + half, map.deviceY(y) + half));
    return samples;
}

/// How many samples outside the dialog's rectangle (and a shadow's width
/// around it) are black now though the screen alone showed them lit.
int blackenedAround(const std::vector<std::uint32_t>& alone, const std::vector<std::uint32_t>& now, const Rect& dialog)
{
    const int shadow = 8;
    int blackened = 0;
    // The position follows from the index: sample 325 is column 5 of row 2, which is the point
    // (20, 8) of the plane. The shorter of the two lists ends the loop.
    for (std::size_t i = 0; i < alone.size() && i < now.size(); ++i) {
        const int x = static_cast<int>(i % 160) * 4;
        const int y = static_cast<int>(i / 160) * 4;
        const bool covered = x >= dialog.x - shadow && x < dialog.x + dialog.w + shadow && y >= dialog.y - shadow &&
                             y < dialog.y + dialog.h + shadow;
        // A sample counts when the screen alone was lit there and is black now. Points that were
        // black before prove nothing and are left out.
        blackened += !covered && alone[i] != 0 && now[i] == 0;
    }
    return blackened;
}

TEST_F(ScreenFlowTest, AfterAResizeOrAFullScreenSwitchAtAnyScaleTheScreenBehindADialogIsDrawn)
{
    // The dummy driver has no screen of its own: full screen is at the
    // size of a 1920 x 1080 screen, scale 2.25.
    const int desktopWidth = display->desktopWidth, desktopHeight = display->desktopHeight;
    display->desktopWidth = 1920;
    display->desktopHeight = 1080;
    // The player's drag on the window's edge as SDL reports it. The resize is carried out when the
    // event is handled, so frames have to follow.
    auto resizeTo = [](int w, int h) {
        return [w, h] {
            SDL_Event event = {};
            event.type = SDL_VIDEORESIZE;
            event.resize.w = w;
            event.resize.h = h;
            SDL_PushEvent(&event);
        };
    };
    // Clicks go to the control's device position.
    auto clickScaled = [this](const std::string& control) {
        return [this, control] {
            // Named with its class because the parameter of the outer lambda, also called control,
            // hides the function.
            UIThing* target = GameDataFixture::control(front(), control);
            ASSERT_NE(target, nullptr) << control;
            // Input arrives in device pixels while controls lie in logical units. At a scale of 3
            // a control at 100 has to be clicked from 300 on.
            const Rect at = display->mapping().toDevice(target->getAbsoluteRect());
            pushClick(at.x + at.w / 2, at.y + at.h / 2);
        };
    };
    // The pointer rests inside the dialog, where it hides nothing of the
    // screen behind.
    auto pointerInto = [this](const Rect& dialog) {
        warpPointer(display->mapping().deviceX(dialog.x + dialog.w / 2),
                    display->mapping().deviceY(dialog.y + dialog.h / 2));
    };
    struct Seen {
        std::string what;
        double scale;
        int blackened;
    };
    std::vector<Seen> seen;
    // The menu without a dialog, taken once at the first size. The samples stand for points of the
    // plane, so they can be compared with frames at any other scale.
    std::vector<std::uint32_t> menuAlone;
    auto look = [&](const std::string& what) {
        // The label is copied, since the returned step outlives this call. The scale is noted with
        // the result, to show later that the display really was at the size the step claims.
        return [&, what] {
            const Rect dialog = front().getAbsoluteRect();
            seen.push_back({what, display->scale(),
                            blackenedAround(menuAlone, planeSamples(*display, display->lastFrame), dialog)});
        };
    };
    std::vector<Step> steps = {stillClock("dlg_MainMenu")};
    // Each change is followed by a few frames, the pointer moved into the
    // dialog in front and a few more frames, before anything is looked at.
    auto after = [&](const std::string& screen, const std::function<void()>& change) {
        steps.push_back({screen, change});
        for (const Step& step : waitFrames(screen, 3))
            steps.push_back(step);
        // The main menu keeps the pointer where it is, as there is no dialog in front to move it
        // into.
        if (screen != "dlg_MainMenu") {
            steps.push_back({screen, [&] { pointerInto(front().getAbsoluteRect()); }});
            for (const Step& step : waitFrames(screen, 3))
                steps.push_back(step);
        }
    };
    after("dlg_MainMenu", resizeTo(1920, 1440));
    steps.push_back({"dlg_MainMenu", [&] {
                         menuAlone = planeSamples(*display, display->lastFrame);
                         clickScaled("btn_MainMenu_Options")();
                     }});
    after("dlg_Options", [] {});
    steps.push_back({"dlg_Options", look("Options at 1920 x 1440")});
    // The plane is 640 x 480. At 3840 x 2160 the width would allow 6 and the height 4.5, and the
    // smaller one counts.
    after("dlg_Options", resizeTo(3840, 2160));
    steps.push_back({"dlg_Options", look("Options at 3840 x 2160")});
    after("dlg_Options", clickScaled("btn_Fullscreen"));
    steps.push_back({"dlg_Options", look("Options in full screen")});
    // Back in the window the earlier size of 3840 x 2160 has to return, and with it the scale of
    // 4.5.
    after("dlg_Options", clickScaled("btn_Windowed"));
    steps.push_back({"dlg_Options", look("Options back in the window")});
    steps.push_back({"dlg_Options", clickScaled("btn_Options_Cancel")});
    after("dlg_MainMenu", resizeTo(1280, 960));
    steps.push_back({"dlg_MainMenu", clickScaled("btn_MainMenu_Quit")});
    after("dlg_AreYouSure", [] {});
    steps.push_back({"dlg_AreYouSure", look("the quit question at 1280 x 960")});
    steps.push_back({"dlg_AreYouSure", [] {
                         pushKey(true, SDLK_RETURN);
                         pushKey(false, SDLK_RETURN);
                     }});
    FlowScript script(ui(), steps);
    runFlow(script);
    // Put back before the first ASSERT below, which could leave the test early.
    display->desktopWidth = desktopWidth;
    display->desktopHeight = desktopHeight;

    ASSERT_FALSE(menuAlone.empty());
    ASSERT_EQ(seen.size(), 5u) << script.trace;
    // One scale for each look, in the order of the steps: 1920 x 1440, 3840 x 2160, full screen at
    // 1920 x 1080, the window again, and 1280 x 960.
    const double scales[] = {3.0, 4.5, 2.25, 4.5, 2.0};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(seen[i].what);
        EXPECT_DOUBLE_EQ(seen[i].scale, scales[i]);
        EXPECT_EQ(seen[i].blackened, 0) << "the menu behind the dialog is drawn";
    }
}

} // namespace
} // namespace testing_support

/*
 * Drives a ZK_Game through the shared fixture: a test queues SDL events or moves the driven clock
 * `now` on, calls update() for one frame, and compares what listeners or the log wrote as text.
 * One update() handles the whole queue, so the order of the pushes is the order expected in the
 * trace. The think tests share the process-wide scheduler and one static trace, so their fixture
 * empties the trace and starts from a tick that has just happened. The initialize tests run in
 * child processes and hand their result back as an exit status.
 */
#include "Core/Loop/ZK_Game.h"

#include "Core/Loop/DrawListener.h"
#include "Core/MaintLog.h"
#include "Core/Loop/ThinkDelegate.h"
#include "Core/Loop/ThinkScheduler.h"
#include "Core/Loop/Timer.h"
#include "GameFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using testing_support::ColourBox;
using testing_support::EventTrace;
using testing_support::GameFixture;
using testing_support::logText;
using testing_support::place;

namespace {

class GameTest : public GameFixture {
protected:
    /// A dialog at (100, 100) with the button btn_Ok at (10, 10) inside it,
    /// shown on the root; trace listens to all three.
    void showDialogWithButton()
    {
        // Children are placed relative to their parent, so the button covers (110, 110) to (160,
        // 130) of the window. The tests press at 115,115 to hit it, and use 400,300, which lies
        // outside the dialog's far corner (300, 250), to reach the root.
        place(dialog, "dlg_Test", Rect{100, 100, 200, 150});
        dialog.addChild(&button);
        ui().addChild(&dialog);
        trace.listenTo(ui());
        trace.listenTo(dialog);
        trace.listenTo(button);
    }

    Container dialog;
    ColourBox button{"btn_Ok", Rect{10, 10, 50, 20}};
    EventTrace trace;
};

TEST_F(GameTest, ConstructionPublishesTheGameWithTheWholeWindowAsItsRoot)
{
    ASSERT_EQ(ZK_Game::instance(), game);
    EXPECT_EQ(ui().name, "UISystem");
    EXPECT_EQ(ui().rect.x, 0);
    EXPECT_EQ(ui().rect.y, 0);
    EXPECT_EQ(ui().rect.w, 640);
    EXPECT_EQ(ui().rect.h, 480);
    EXPECT_EQ(game->assets, nullptr);
    // SDL_QUERY asks for the cursor state without changing it; 0 means hidden.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), 0);
    EXPECT_GT(game->numKeys, 0);

    // Compares the exact bits instead of the float value; memcpy reads them without breaking the
    // aliasing rules.
    std::uint32_t zBits = 0;
    const float z = game->mousePosition().z;
    std::memcpy(&zBits, &z, sizeof zBits);
    EXPECT_EQ(zBits, 0x7f7fffffu);

    ASSERT_NE(game->thinkTimer, nullptr);
    EXPECT_EQ(game->thinkTimer->id, 1001);
    EXPECT_EQ(game->thinkTimer->name, "ThinkTimer");
    // A one-shot timer: each tick arms the next one with an interval of its own, which
    // ThinkTickTest sees as 33 or 1.
    EXPECT_FALSE(game->thinkTimer->repeat);
    EXPECT_NE(logText().find("Inform: Width: 640, Height: 480, Bpp: 32, Type: SDL, Flags: 0x00000000\n"),
              std::string::npos);
}

TEST_F(GameTest, PressMoveAndReleaseElsewhereArriveInOrderWithoutAClick)
{
    showDialogWithButton();
    // The last two motion arguments are the step from the previous point: 115 + 285 = 400 and 115
    // + 185 = 300. The release goes to the widget under the pointer, here the root, and no longer
    // to the button that was pressed.
    pushButton(true, 115, 115);
    pushMotion(400, 300, 285, 185);
    pushButton(false, 400, 300);
    game->update();

    EXPECT_EQ(trace.str(),
              "pressed:btn_Ok@115,115\n"
              "moved:UISystem@400,300\n"
              "released:UISystem@400,300\n")
        << "moving off the button before releasing cancels the click";
    EXPECT_EQ(game->mouseButtonState(SDL_BUTTON_LEFT), 0);

    // Coming back onto the button before releasing still clicks it, and a
    // cancelled click leaves nothing behind for the next one.
    trace.clear();
    pushButton(true, 115, 115);
    pushMotion(400, 300, 285, 185);
    // Steps back from 400,300 by -282,-188 to 118,112, inside the button again. A click needs the
    // press and the release on the same widget; the detour between them does not matter.
    pushMotion(118, 112, -282, -188);
    pushButton(false, 118, 112);
    game->update();
    EXPECT_EQ(trace.str(),
              "pressed:btn_Ok@115,115\n"
              "moved:UISystem@400,300\n"
              "entered:btn_Ok\n"
              "moved:btn_Ok@118,112\n"
              "released:btn_Ok@118,112\n"
              "clicked:btn_Ok@118,112\n");
}

TEST_F(GameTest, AReleaseWithoutASeenPressIsNoClick)
{
    // The release comes first, with no press before it, so it is passed on but makes no click. The
    // press that follows uses the right button and stays held, which the state 1 shows.
    showDialogWithButton();
    pushButton(false, 115, 115);
    pushButton(true, 115, 115, SDL_BUTTON_RIGHT);
    game->update();
    EXPECT_EQ(trace.str(), "released:btn_Ok@115,115\npressed:btn_Ok@115,115\n");
    EXPECT_EQ(game->mouseButtonState(SDL_BUTTON_RIGHT), 1);

    // The right button is still down from the frame before: a press and its release may fall into
    // different frames and still make a click, and the pointer may move within the button between
    // them.
    trace.clear();
    pushButton(false, 120, 118, SDL_BUTTON_RIGHT);
    game->update();
    EXPECT_EQ(trace.str(), "released:btn_Ok@120,118\nclicked:btn_Ok@120,118\n");
}

TEST_F(GameTest, KeysAreTranslatedAndCarryTheirRawCode)
{
    EventTrace rootTrace;
    rootTrace.listenTo(ui());
    // SDLK_KP7 is 263 and arrives as the character '7', 55; the raw field keeps 263. The keypad's
    // Enter, 271, becomes Return, 13, while an ordinary letter has the same value in both fields.
    pushKey(true, SDLK_KP7, KMOD_LSHIFT);
    pushKey(false, SDLK_KP7);
    pushKey(true, SDLK_KP_ENTER);
    pushKey(true, SDLK_a);
    game->update();

    EXPECT_EQ(rootTrace.str(),
              "keyPressed:UISystem key=55 raw=263\n"
              "keyReleased:UISystem key=55 raw=263\n"
              "keyPressed:UISystem key=13 raw=271\n"
              "keyPressed:UISystem key=97 raw=97\n");
    // The first key came with shift held, the later ones without, and each key event replaces the
    // stored modifiers, so none are left.
    EXPECT_EQ(game->modifiers, 0);
}

TEST(KeyTranslation, KeypadDigitsAndEnterOnlyLookingAtTheLow16Bits)
{
    struct Case {
        int code;
        int expected;
    };
    // The last two cases carry extra high bits. 0x10000 + SDLK_KP3 is 0x10103; its low 16 bits are
    // 0x103, or 259, which is SDLK_KP3 and so gives '3'. The full stop of the keypad is not
    // translated, unlike its digits.
    const Case cases[] = {
        {SDLK_KP0, '0'},    {SDLK_KP9, '9'},      {SDLK_KP_ENTER, SDLK_RETURN},
        {SDLK_KP_PERIOD, SDLK_KP_PERIOD},         {SDLK_TAB, SDLK_TAB},
        {0x10000 + SDLK_KP3, '3'},                {0x7fff0000 | SDLK_ESCAPE, SDLK_ESCAPE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZK_Game::translateKey(c.code), c.expected) << c.code;
}

TEST_F(GameTest, ModifiersOfTheLastKeyEventTravelWithMouseEvents)
{
    struct ModifierProbe : MouseListener {
        void mousePressed(const MouseEvent& e) override { seen = e.modifiers; }
        // Starts at a value no event here carries, so that a press that never arrives fails the
        // comparison with KMOD_LCTRL.
        std::uint16_t seen = 0xffff;
    } probe;
    ui().addMouseListener(&probe);
    pushKey(true, SDLK_LCTRL, KMOD_LCTRL);
    // The button event is pushed without modifiers; what the probe sees must come from the key
    // event handled before it in the same frame.
    pushButton(true, 600, 400);
    game->update();
    EXPECT_EQ(game->modifiers, KMOD_LCTRL);
    EXPECT_EQ(probe.seen, KMOD_LCTRL);
}

TEST_F(GameTest, TheWindowCloseButtonAndWindowEventsHaveNoEffect)
{
    showDialogWithButton();
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    SDL_Event active = {};
    active.type = SDL_ACTIVEEVENT;
    active.active.gain = 0;
    active.active.state = SDL_APPINPUTFOCUS;
    SDL_PushEvent(&active);
    game->update();

    EXPECT_EQ(trace.str(), "");
    SDL_Event left;
    // SDL_PEEKEVENT looks without removing, so 0 means that update() took both events out of the
    // queue instead of leaving them there.
    EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_ALLEVENTS), 0);

    // A click after the two events shows that the loop still runs and still takes input, although
    // the focus was reported as lost.
    pushClick(115, 115);
    game->update();
    EXPECT_EQ(trace.str(), "pressed:btn_Ok@115,115\nreleased:btn_Ok@115,115\nclicked:btn_Ok@115,115\n");
}

TEST_F(GameTest, AFrameDrawsBetweenTheDrawListenersOperationsThenReadsInput)
{
    // One object listens to both drawing and the mouse, so all its lines land in one stream and
    // their order can be compared. The flip count in the draw lines shows where the present falls:
    // n before and n + 1 after means that it happened between the two calls.
    struct OrderListener : DrawListener, MouseListener {
        explicit OrderListener(testing_support::RecordingDisplay* d) : display(d) {}
        void beforeDraw() override { out << "before(flips=" << display->flips << ")\n"; }
        void afterDraw() override { out << "after(flips=" << display->flips << ")\n"; }
        void mouseMoved(const MouseEvent& e) override
        {
            out << "moved@" << e.x << "," << e.y << "\n";
        }
        testing_support::RecordingDisplay* display;
        std::ostringstream out;
    } listener(display);
    // A widget to paint, so that the frame presents.
    testing_support::ColourBox box("box", Rect{0, 0, 10, 10});
    ui().addChild(&box);
    const int flips = display->flips;
    game->drawListener = &listener;
    ui().addMouseListener(&listener);
    warpPointer(320, 240);
    game->update();
    // The box lives on the test's stack, so it leaves the root before it is destroyed.
    ui().removeChild(&box);

    std::ostringstream expected;
    expected << "before(flips=" << flips << ")\nafter(flips=" << flips + 1 << ")\nmoved@320,240\n";
    EXPECT_EQ(listener.out.str(), expected.str());
    EXPECT_EQ(game->mousePosition().x, 320);
    EXPECT_EQ(game->mousePosition().y, 240);
}

TEST_F(GameTest, CaptionIsAppliedAndAnEmptyOneLeavesTheWindowAlone)
{
    // With a null icon title the window title is used for the icon too.
    game->setCaption("Pixaroon!", nullptr);
    char* title = nullptr;
    char* iconTitle = nullptr;
    SDL_WM_GetCaption(&title, &iconTitle);
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title, "Pixaroon!");
    EXPECT_STREQ(iconTitle, "Pixaroon!");

    game->setCaption("", nullptr);
    SDL_WM_GetCaption(&title, &iconTitle);
    EXPECT_STREQ(title, "Pixaroon!");

    // Changes the title behind the game's back and sets the caption field directly, so that only
    // applyCaption() can bring the title back.
    SDL_WM_SetCaption("changed", "changed");
    game->caption = "Pixaroon!";
    game->applyCaption();
    SDL_WM_GetCaption(&title, &iconTitle);
    EXPECT_STREQ(title, "Pixaroon!");
}

// Writes its name and the number of the running tick to the shared trace, then calls onThink if
// one is set. The line is written first, so an onThink that moves the clock cannot change it.
class Thinker {
public:
    explicit Thinker(std::string thinkerName) : name(std::move(thinkerName)) {}
    void think()
    {
        trace() << name << "@" << ThinkScheduler::instance().tickCount() << " ";
        if (onThink)
            onThink();
    }
    static std::ostringstream& trace()
    {
        // Built on first use and kept until the process ends, so text of an earlier test stays in
        // it unless SetUp clears it.
        static std::ostringstream out;
        return out;
    }
    std::string name;
    std::function<void()> onThink;
};

using ThinkerDelegate = TypeThinkDelegate<Thinker>;

/// Wants every think tick, so that ticks run one per 33 ms as the tests
/// count them (ticks with nothing due pass without running).
struct EveryTick {
    // The delegate is not known here; the scheduler names it through currentDelegate() while
    // think() runs. Asking for 1 tick each time keeps the think timer armed all the time.
    void think() { ThinkScheduler::instance().schedule(ThinkScheduler::instance().currentDelegate(), 1); }
};

class ThinkTickTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        Thinker::trace().str("");
        ThinkScheduler::instance().schedule(&everyTick, 1);
        // Runs frames until a think tick has just happened, so the think timer
        // is freshly armed with 33 ms at the current time.
        const int ticks = scheduler().tickCount();
        // Steps of 11 ms reach a tick 33 ms away in the third frame, exactly on time and not past
        // it. The limit of 100 frames turns a tick that never comes into a failed assertion
        // instead of an endless loop.
        for (int frame = 0; frame < 100 && scheduler().tickCount() == ticks; ++frame) {
            now += 11;
            game->update();
        }
        ASSERT_NE(scheduler().tickCount(), ticks);
        ASSERT_EQ(game->thinkTimer->interval, 33);
    }
    static ThinkScheduler& scheduler() { return ThinkScheduler::instance(); }

    // Declared before everyTick, which points to it, so that it is built first and destroyed last.
    EveryTick steady;
    TypeThinkDelegate<EveryTick> everyTick{&steady, &EveryTick::think};

    /// Advances the clock by ms and runs one frame; the number of think ticks
    /// it ran.
    int frameAfter(std::uint32_t ms)
    {
        // Read before the clock moves, so that the difference holds all the ticks this step
        // brought.
        const int before = scheduler().tickCount();
        now += ms;
        game->update();
        return scheduler().tickCount() - before;
    }
};

TEST_F(ThinkTickTest, OneTickPer33MillisecondsRunningEachScheduledDelegateOnce)
{
    Thinker a("a"), b("b");
    ThinkerDelegate thinkA(&a, &Thinker::think), thinkB(&b, &Thinker::think);
    // Uses the same thinker as thinkB, so if it ran after its destruction the trace would show
    // "b@" twice.
    auto doomed = std::make_unique<ThinkerDelegate>(&b, &Thinker::think);
    const int start = scheduler().tickCount();
    scheduler().schedule(&thinkA, 1);
    // Scheduling a delegate again for the same tick adds nothing: "a" appears once.
    scheduler().schedule(&thinkA, 1);
    scheduler().schedule(&thinkB, 2);
    scheduler().schedule(doomed.get(), 2);
    doomed.reset();

    // 32 ms is one short of the interval, so nothing runs; 1 ms more makes 33 and runs "a". The
    // tick at 66 runs "b", and the one at 99 finds neither scheduled any more.
    EXPECT_EQ(frameAfter(32), 0);
    EXPECT_EQ(frameAfter(1), 1);
    EXPECT_EQ(frameAfter(33), 1);
    EXPECT_EQ(frameAfter(33), 1);

    std::ostringstream expected;
    expected << "a@" << start + 1 << " b@" << start + 2 << " ";
    EXPECT_EQ(Thinker::trace().str(), expected.str());
}

TEST_F(ThinkTickTest, ASlowTickLetsTheNextFallDueAtOnceAndIsReportedOnceAMinute)
{
    Thinker slow("slow");
    // Moves the clock on from inside the tick, which makes the tick seem to take 40 ms. That is 7
    // ms over the interval of 33, and the next timer is armed with 1 ms instead of a negative
    // time.
    slow.onThink = [] { now += 40; };
    ThinkerDelegate thinkSlow(&slow, &Thinker::think);
    scheduler().schedule(&thinkSlow, 1);

    EXPECT_EQ(frameAfter(33), 1);
    EXPECT_EQ(game->thinkTimer->interval, 1);
    EXPECT_NE(logText().find("Inform: Think tick took 40 ms\n"), std::string::npos);

    // The late tick runs 1 ms later; the time lost is not caught up.
    EXPECT_EQ(frameAfter(1), 1);
    EXPECT_EQ(game->thinkTimer->interval, 33);
    EXPECT_EQ(frameAfter(32), 0);
    EXPECT_EQ(frameAfter(1), 1);

    // Slow ticks within the minute after a report are not logged again.
    scheduler().schedule(&thinkSlow, 1);
    // Since the first report 1 + 33 + 33 ms have passed, and this tick adds 35016, which makes
    // 35083 ms. That is under a minute, so this tick is not logged, however long it took.
    slow.onThink = [] { now += 35016; };
    EXPECT_EQ(frameAfter(33), 1);
    EXPECT_EQ(game->thinkTimer->interval, 1);
    EXPECT_EQ(logText().find("took 35016 ms"), std::string::npos);
    scheduler().schedule(&thinkSlow, 1);
    slow.onThink = [] { now += 50; };
    // Another 25000 ms bring the time since the report to 60083 ms, over the minute, so the slow
    // tick of 50 ms in this frame is logged again.
    frameAfter(25000);
    frameAfter(1);
    EXPECT_NE(logText().find("Inform: Think tick took 50 ms\n"), std::string::npos);
    EXPECT_EQ(logText().find("Millis invalid"), std::string::npos);
}

TEST_F(ThinkTickTest, ADelegateReschedulesItselfThroughTheCurrentDelegate)
{
    Thinker steady("steady");
    ThinkerDelegate thinkSteady(&steady, &Thinker::think);
    // The delay counts from the tick that is running: from start + 1, a delay of 2 gives start + 3
    // and then start + 5, the last of the five frames.
    steady.onThink = [] { scheduler().schedule(scheduler().currentDelegate(), 2); };
    const int start = scheduler().tickCount();
    scheduler().schedule(&thinkSteady, 1);
    for (int frame = 0; frame < 5; ++frame)
        frameAfter(33);
    std::ostringstream expected;
    expected << "steady@" << start + 1 << " steady@" << start + 3 << " steady@" << start + 5 << " ";
    EXPECT_EQ(Thinker::trace().str(), expected.str());
}

// initialize runs once per process, so each mask case starts a process of
// its own and reports the mask it ended with as its exit status.
TEST(GameInitialize, WidensTheLogMaskUnlessAllFourSeveritiesAreAlreadySet)
{
    struct Case {
        int before;
        int after;
    };
    // Apart from the last two cases, at least one of the four low bits is missing, and the mask is
    // then replaced by 0xf, not added to: Error | Fatal | Debug loses its Debug bit. With all four
    // set the mask stays as it was, so Debug survives in 0x1f.
    const Case cases[] = {
        {Inform, 0xf},
        {Inform | Debug, 0xf},
        {Error | Fatal | Debug, 0xf},
        {0, 0xf},
        {0xf, 0xf},
        {0xf | Debug, 0x1f},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                MaintLog::get(kMaintenanceLogName).mask = c.before;
                ZK_Game::initialize(64, 48, 32, Display::kSDLDisplayType, 0);
                std::_Exit(MaintLog::get(kMaintenanceLogName).mask);
            },
            ::testing::ExitedWithCode(c.after), "")
            << "mask before: " << c.before;
    }
}

TEST(GameInitialize, TracesItselfAndTheConstructorAtDebug)
{
    // All four low bits are set in the mask beforehand, so initialize keeps Debug and the trace
    // lines are written. npos is the largest size_t, so a missing line in the middle breaks the
    // chain of comparisons; a missing last line would pass it and has its own check.
    EXPECT_EXIT(
        {
            MaintLog::get(kMaintenanceLogName).mask = 0x1f;
            ZK_Game::initialize(64, 48, 32, Display::kSDLDisplayType, 0);
            const std::string log = logText();
            const std::size_t enter = log.find("++ DEBUG ++: Entering: ZK_Game::initialize\n");
            const std::size_t construct = log.find("++ DEBUG ++: Entering: ZK_Game::ZK_Game\n");
            const std::size_t constructed = log.find("++ DEBUG ++: Leaving: ZK_Game::ZK_Game\n");
            const std::size_t leave = log.find("++ DEBUG ++: Leaving: ZK_Game::initialize\n");
            const bool ordered = enter != std::string::npos && enter < construct &&
                                 construct < constructed && constructed < leave &&
                                 leave != std::string::npos;
            std::_Exit(ordered ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace

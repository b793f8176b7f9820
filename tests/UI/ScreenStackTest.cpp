/*
 * Runs stacked screens, mostly through the game's own frame loop, and compares an ordered text
 * trace of their hooks, draws and destructions. Pushes and pops are requests: they wait in a queue
 * until a frame has ended or applyRequests is called, so a test first asks, then runs or applies,
 * then looks. The loop ends when the stack is empty or a stop is requested. closeAll acts at once
 * and discards what is still queued.
 */
#include "UI/ScreenStack.h"

#include "Core/Loop/DrawListener.h"
#include "Core/Loop/QuitRequest.h"
#include "Core/Loop/ZK_Game.h"
#include "GameFixture.h"
#include "TestSupport.h"
#include "UI/Button.h"
#include "UI/DialogBox.h"
#include "UI/DialogScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

using testing_support::GameFixture;
using testing_support::place;

namespace {

/// Every hook of every traced screen and every frame drawn, in order.
std::ostringstream& trace()
{
    // One buffer serves all tests, so SetUp has to empty it. Being static, it still exists when a
    // screen writes from its destructor.
    static std::ostringstream lines;
    return lines;
}

/// Notes each frame in the trace, with whether the frame loop runs.
struct FrameTrace : DrawListener {
    void beforeDraw() override
    {
        // The expected traces contain no "(no loop)", which shows that their frames were drawn
        // while the loop was running.
        trace() << "draw" << (ZK_Game::instance()->running() ? "" : "(no loop)") << "\n";
        if (duringDraw)
            duringDraw();
    }
    std::function<void()> duringDraw;
};

/// A screen that writes its hooks into the trace; onFrame runs after each of
/// its frames with the frame's number (1, 2, ...).
class TracedScreen : public Screen {
public:
    explicit TracedScreen(std::string name, std::function<void(ScreenStack&, int)> onFrame = {})
        : name_(std::move(name)), onFrame_(std::move(onFrame))
    {
    }
    ~TracedScreen() override { trace() << "destroyed:" << name_ << "\n"; }

    void enter(ScreenStack&) override { trace() << "enter:" << name_ << "\n"; }
    void activated(ScreenStack&) override { trace() << "activated:" << name_ << "\n"; }
    void frame(ScreenStack& stack) override
    {
        trace() << "frame:" << name_ << "\n";
        if (onFrame_)
            onFrame_(stack, ++frames_);
    }
    void leave(ScreenStack& stack) override
    {
        trace() << "leave:" << name_ << "\n";
        if (onLeave)
            onLeave(stack);
    }

    // Called after the leave line is written, so a request made here reaches the stack while it is
    // still removing this screen.
    std::function<void(ScreenStack&)> onLeave;

private:
    std::string name_;
    std::function<void(ScreenStack&, int)> onFrame_;
    int frames_ = 0;
};

class ScreenStackTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        trace().str("");
        game->drawListener = &frames;
    }
    void TearDown() override
    {
        // The game holds a bare pointer to a member of this fixture, so it is taken back before
        // the base class tears down.
        game->drawListener = nullptr;
        GameFixture::TearDown();
    }

    ScreenStack& screens() { return ui().screens; }

    FrameTrace frames;
};

TEST_F(ScreenStackTest, APushOrPopAskedForInsideAFrameAppliesAfterIt)
{
    Screen* lower = nullptr;
    // Frame 1 puts a second screen on top, which asks for its own removal in its first frame. That
    // uncovers this screen, whose frame 2 removes it too and so ends the loop.
    auto first = std::make_unique<TracedScreen>("lower", [&](ScreenStack& stack, int frame) {
        if (frame == 1)
            stack.push(std::make_unique<TracedScreen>("upper", [&](ScreenStack& upperStack, int) {
                upperStack.pop(upperStack.top());
                EXPECT_EQ(upperStack.size(), 2u) << "still there until the frame has ended";
            }));
        if (frame == 2)
            stack.pop(lower);
    });
    // Must be read before the move empties first. The lambda captured lower by reference, so it
    // sees this value by the time frame 2 runs.
    lower = first.get();
    screens().push(std::move(first));
    EXPECT_TRUE(screens().empty()) << "a request, not applied yet";
    // By the time two screens are present at a draw, the queue must be empty: requests are applied
    // before the next frame begins, not during it.
    frames.duringDraw = [&] {
        if (screens().size() == 2) {
            EXPECT_EQ(screens().pendingRequests(), 0u);
        }
    };
    game->run();
    EXPECT_TRUE(screens().empty());
    // A screen is activated both after entering and when uncovered, so lower enters once but is
    // activated twice. The upper screen is left and destroyed before the one below is activated.
    EXPECT_EQ(trace().str(),
              "enter:lower\nactivated:lower\n"
              "draw\nframe:lower\nenter:upper\nactivated:upper\n"
              "draw\nframe:upper\nleave:upper\ndestroyed:upper\nactivated:lower\n"
              "draw\nframe:lower\nleave:lower\ndestroyed:lower\n");
}

TEST_F(ScreenStackTest, TheLoopIsNeverReenteredAQuestionIsAScreenOfTheSameLoop)
{
    // -100 means that no answer has come yet.
    int answer = -100;
    auto asking = std::make_unique<TracedScreen>("asking", [&](ScreenStack& stack, int frame) {
        if (frame == 1) {
            // The inner call must return without drawing: "run returned" follows the frame line
            // with no "draw" between them.
            game->run();
            trace() << "run returned\n";
            auto question = std::make_unique<DialogBox>();
            question->setContext(uiContext());
            place(*question, "dlg_Question", Rect{100, 100, 200, 100});
            // The dialog is moved into its screen here, whereas the test with the buttons passes a
            // local dialog by reference and keeps it.
            stack.push(std::make_unique<DialogScreen>(std::move(question), [&](int result) {
                trace() << "answered:" << result << "\n";
                answer = result;
                EXPECT_EQ(ui().topModal(), nullptr) << "off the modal stack before the answer";
            }));
        }
        // Still -100 in frame 1, since the question is merely queued. In frame 2 the answer is
        // there, and the top screen is the asking one again.
        if (answer != -100)
            stack.pop(stack.top());
    });
    screens().push(std::move(asking));
    // There is no modal dialog in the first draw, so this acts in the second one, and the 7 is
    // delivered before a third begins.
    frames.duringDraw = [&] {
        if (auto* question = ui().topModal())
            question->endModal(7);
    };
    game->run();
    EXPECT_EQ(answer, 7);
    // The question's frame is no frame of the asking screen.
    EXPECT_EQ(trace().str(),
              "enter:asking\nactivated:asking\n"
              "draw\nframe:asking\nrun returned\n"
              "draw\nanswered:7\nactivated:asking\n"
              "draw\nframe:asking\nleave:asking\ndestroyed:asking\n");
    EXPECT_NE(testing_support::logText().find("*Error: The frame loop was asked to run inside itself\n"),
              std::string::npos);
}

TEST_F(ScreenStackTest, AQuestionScreensCompletionReceivesTheButtonsAnswer)
{
    struct Case {
        const char* name;
        SDLKey key;
        bool click;
        int expected;
    };
    for (const Case& c : {Case{"enter", SDLK_RETURN, false, DialogBox::kAcceptedResult},
                          Case{"escape", SDLK_ESCAPE, false, DialogBox::kCancelledResult},
                          Case{"click on yes", SDLK_UNKNOWN, true, DialogBox::kAcceptedResult}}) {
        SCOPED_TRACE(c.name);
        DialogBox question;
        question.setContext(uiContext());
        place(question, "dlg_Question", Rect{100, 100, 300, 200});
        Button yes;
        Button no;
        yes.name = "btn_Yes";
        yes.setRect(Rect{10, 10, 80, 30});
        no.name = "btn_No";
        no.setRect(Rect{100, 10, 80, 30});
        question.addChild(&yes);
        question.addChild(&no);
        question.setDefaultButton(&yes);
        question.setCancelButton(&no);
        int answer = -100;
        // Counted because a second call with the same result would not show in answer.
        int answers = 0;
        screens().push(std::make_unique<DialogScreen>(question, [&](int result) {
            answer = result;
            ++answers;
        }));
        // No loop runs here, so the push is applied by hand; the dialog must be modal before any
        // input is sent.
        screens().applyRequests();
        ASSERT_EQ(ui().topModal(), &question);
        if (c.click) {
            // The button spans 110 to 189 across and 110 to 139 down once the dialog's corner at
            // (100, 100) is added, so the click lands inside it.
            pushClick(150, 125);
        } else {
            pushKey(true, c.key);
            pushKey(false, c.key);
        }
        // One frame is enough to deliver the input, close the screen and report the answer.
        game->update();
        EXPECT_TRUE(screens().empty());
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(ui().topModal(), nullptr);
        // The dialog and its buttons end with this pass, so no pointer to them may stay behind for
        // the next one.
        ui().children.clear();
    }
}

TEST_F(ScreenStackTest, PopTakesTheScreensAboveAlongAndClosingAllDropsWhatLeavingScreensAsk)
{
    auto bottom = std::make_unique<TracedScreen>("bottom");
    Screen* bottomScreen = bottom.get();
    screens().push(std::move(bottom));
    screens().push(std::make_unique<TracedScreen>("middle"));
    screens().push(std::make_unique<TracedScreen>("top"));
    screens().applyRequests();
    EXPECT_EQ(screens().size(), 3u);
    screens().pop(bottomScreen);
    // When this request is applied, the first has already destroyed the screen, so the pointer can
    // serve for comparison only.
    screens().pop(bottomScreen);
    screens().applyRequests();
    EXPECT_TRUE(screens().empty()) << "a second pop of a screen gone is ignored";

    auto leaving = std::make_unique<TracedScreen>("leaving");
    leaving->onLeave = [](ScreenStack& stack) { stack.push(std::make_unique<TracedScreen>("late")); };
    screens().push(std::move(leaving));
    screens().applyRequests();
    // Not applied, so that closeAll meets one entered screen and one waiting request.
    screens().push(std::make_unique<TracedScreen>("pending"));
    trace().str("");
    screens().closeAll();
    EXPECT_TRUE(screens().empty());
    EXPECT_EQ(screens().pendingRequests(), 0u);
    // The queue is dropped first. Then the screen is left, the push it makes from there is
    // discarded, and it is destroyed last.
    EXPECT_EQ(trace().str(), "destroyed:pending\nleave:leaving\ndestroyed:late\ndestroyed:leaving\n")
        << "the pending push and the one made while leaving never enter";
}

TEST_F(ScreenStackTest, AStopEndsTheLoopAndLeavesTheScreensForTheirOwnerToClose)
{
    screens().push(std::make_unique<TracedScreen>("running", [](ScreenStack&, int frame) {
        if (frame == 2)
            QuitRequest::requestStop(0);
    }));
    game->run();
    // The trace has no leave line: a stop ends the loop after the current frame without touching
    // the stack.
    EXPECT_EQ(screens().size(), 1u);
    EXPECT_EQ(trace().str(), "enter:running\nactivated:running\ndraw\nframe:running\ndraw\nframe:running\n");
    screens().closeAll();
    EXPECT_TRUE(screens().empty());
}

} // namespace

/*
 * Checks the widget tree itself: parent links, hit testing, dirty flags, focus, listeners and
 * repainting. The plain tests at the top call widgets directly and need no running game. The
 * others use a fixture with a real root, queue input with the push helpers and let one
 * game->update() deliver it and paint. Results are read from event and focus traces, draw counts
 * and buffer pixels. Containers keep raw child pointers in a list whose order decides hits, Tab
 * order and painting, so the order of addChild calls matters throughout.
 */
#include "UI/Container.h"
#include "UI/UISystem.h"
#include "UI/UIThing.h"

#include "GameFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

using testing_support::ColourBox;
using testing_support::EventTrace;
using testing_support::GameFixture;
using testing_support::place;

namespace {

const std::uint32_t kRed = 0xff0000;
const std::uint32_t kGreen = 0x00ff00;
const std::uint32_t kBlue = 0x0000ff;
const std::uint32_t kGrey = 0x808080;

/// A leaf that draws only its left half, in a second colour, once switched.
class HalfBox : public ColourBox {
public:
    using ColourBox::ColourBox;
    void draw(Display& display) override
    {
        if (!half) {
            ColourBox::draw(display);
            return;
        }
        const int fullWidth = rect.w;
        // The base draw takes its area from rect, so the width is halved for the call and put back
        // afterwards. Hit testing and repainting must keep seeing the full widget: a box 100 wide
        // paints 50 pixels but still occupies 100.
        rect.w = fullWidth / 2;
        ColourBox::draw(display);
        rect.w = fullWidth;
    }
    // A plain field that marks nothing dirty, so a test that switches it must also call
    // setDirty(true) to see a repaint.
    bool half = false;
};

TEST(WidgetTree, TypeNamesAndDefaults)
{
    ColourBox leaf("leaf", Rect{});
    Container container;
    // Null services are enough here, since the test reads names, flags and lists and never runs a
    // frame.
    UISystem root(nullptr, nullptr);
    EXPECT_EQ(leaf.getTypeName(), "UITHing");
    EXPECT_EQ(container.getTypeName(), "Container");
    // The root reports the same type name as any container; its name tells it apart.
    EXPECT_EQ(root.getTypeName(), "Container");
    EXPECT_FALSE(leaf.isContainer());
    EXPECT_TRUE(container.isContainer());
    EXPECT_TRUE(root.isContainer());
    EXPECT_EQ(container.name, "Unnamed");
    EXPECT_EQ(root.name, "UISystem");
    EXPECT_EQ(container.id, -1);
    EXPECT_TRUE(container.visible);
    EXPECT_TRUE(container.enabled);
    EXPECT_FALSE(container.propertiesRead);
    EXPECT_TRUE(container.canFocus());
    // A container without a parent counts as having the focus, so this alone does not mean that
    // some control inside took it.
    EXPECT_TRUE(container.hasFocus());
    EXPECT_EQ(root.topModal(), nullptr);
    EXPECT_EQ(root.carriedImage, 0);
}

TEST(WidgetTree, DirtyFlagsFlowUpByQueryAndDownBySetting)
{
    Container dialog;
    ColourBox a("a", Rect{}), b("b", Rect{});
    dialog.addChild(&a);
    dialog.addChild(&b);
    a.setDirty(false);
    b.setDirty(false);
    // Setting the flag on a container reaches its children, while clearing it further down does
    // not.
    dialog.setDirty(true);
    EXPECT_TRUE(a.isDirty());
    EXPECT_TRUE(b.isDirty());

    a.setDirty(false);
    b.setDirty(false);
    EXPECT_FALSE(dialog.isDirty()) << "the container's own flag is not consulted";
    b.setText("changed");
    EXPECT_TRUE(dialog.isDirty());
    EXPECT_EQ(b.getText(), "changed");
    b.setDirty(false);
    // Changing the text or the rectangle marks a leaf dirty by itself, with no separate setDirty
    // call.
    a.setRect(Rect{1, 2, 3, 4});
    EXPECT_TRUE(dialog.isDirty());
    dialog.setDirty(false);
    EXPECT_TRUE(a.isDirty()) << "cleaning a container leaves its children alone";

    Container empty;
    // A container answers by asking its children, so one without children is clean.
    EXPECT_FALSE(empty.isDirty());
}

TEST(WidgetTree, ChildrenAreListedFoundAndRemovedWithoutOwnership)
{
    Container dialog;
    place(dialog, "dlg", Rect{100, 50, 300, 200});
    // Held by a unique_ptr so that the child can be destroyed while the dialog lives on.
    auto first = std::make_unique<ColourBox>("first", Rect{10, 10, 40, 20});
    ColourBox second("second", Rect{30, 20, 40, 20});
    // Both children share the id 7 to show that a lookup returns the first one listed.
    first->id = 7;
    second.id = 7;
    dialog.addChild(first.get());
    dialog.addChild(&second);
    // Adding a child again is not filtered out: the list becomes first, second, first.
    dialog.addChild(first.get());
    ASSERT_EQ(dialog.children.size(), 3u);
    EXPECT_EQ(first->parent, &dialog);

    struct Case {
        int x, y;
        const UIThing* expected;
    };
    // Points are relative to the dialog, and right and bottom edges are exclusive. first covers x
    // 10 to 49 and y 10 to 29, second x 30 to 69 and y 20 to 39. (35, 25) lies in both and goes to
    // first, which is listed earlier; (50, 20) is just past first's edge, and (70, 39) just past
    // second's.
    const Case hits[] = {
        {10, 10, first.get()}, {49, 29, first.get()},  {50, 20, &second},
        {35, 25, first.get()}, {69, 39, &second},      {70, 39, nullptr},
        {69, 40, nullptr},     {9, 10, nullptr},
    };
    for (const Case& hit : hits)
        EXPECT_EQ(dialog.findChildAt(hit.x, hit.y, 1.0f), hit.expected) << hit.x << "," << hit.y;

    EXPECT_EQ(dialog.findChildById(7), first.get());
    EXPECT_EQ(dialog.findChildByName("second"), &second);
    EXPECT_EQ(dialog.findChildByName("Second"), nullptr);
    EXPECT_EQ(dialog.findChildById(3), nullptr);

    // One call drops both entries of the duplicate, yet the child's parent pointer stays set, so
    // it cannot be used to tell whether a widget is still listed.
    dialog.removeChild(first.get());
    EXPECT_EQ(dialog.children, std::vector<UIThing*>{&second});
    EXPECT_EQ(first->parent, &dialog);
    // The widget may be destroyed now because its entries are gone; the dialog holds plain
    // pointers and must not keep one to a dead child.
    first.reset();
    EXPECT_EQ(dialog.children.size(), 1u);
}

TEST(WidgetTree, AbsolutePositionsObscuringAndInsideness)
{
    Container root;
    Container dialog;
    place(root, "root", Rect{0, 0, 640, 480});
    place(dialog, "dlg", Rect{100, 50, 300, 200});
    root.addChild(&dialog);
    ColourBox low("low", Rect{10, 10, 40, 20});
    ColourBox cover("cover", Rect{5, 5, 60, 40});
    ColourBox beside("beside", Rect{200, 10, 40, 20});
    dialog.addChild(&low);
    dialog.addChild(&cover);
    dialog.addChild(&beside);

    // Each ancestor's offset is added: 100 + 10 = 110 and 50 + 10 = 60. The size is taken over
    // unchanged.
    const Rect absolute = low.getAbsoluteRect();
    EXPECT_EQ(absolute.x, 110);
    EXPECT_EQ(absolute.y, 60);
    EXPECT_EQ(absolute.w, 40);
    EXPECT_EQ(absolute.h, 20);

    EXPECT_TRUE(low.isInside(&cover));
    // Compared by raw rectangles this would fail, since low starts at 10,10 and the dialog at
    // 100,50; the absolute position 110,60 does lie inside.
    EXPECT_TRUE(low.isInside(&dialog));
    EXPECT_FALSE(cover.isInside(&low));
    EXPECT_TRUE(low.isObscured());
    EXPECT_FALSE(cover.isObscured()) << "only siblings listed later cover a child";
    EXPECT_FALSE(beside.isObscured());
    ColourBox stranger("stranger", Rect{});
    // A widget that is not in the dialog's list is reported as not obscured.
    EXPECT_FALSE(dialog.isChildObscured(&stranger));

    // A container hidden by its own parent hides all its children.
    Container curtain;
    place(curtain, "curtain", Rect{0, 0, 640, 480});
    curtain.addChild(&stranger);
    root.addChild(&curtain);
    // No sibling covers beside, as shown above. The answer changes because the curtain, added to
    // the root after the dialog, covers the whole dialog, and the question is passed up the tree.
    EXPECT_TRUE(beside.isObscured());
}

// Adds nothing to the game fixture but a suite name and a base for the paint tests below.
class WidgetTreeTest : public GameFixture {};

TEST_F(WidgetTreeTest, ShowAndHideUseTheRootForAWidgetWithoutParent)
{
    Container dialog;
    dialog.setContext(uiContext());
    place(dialog, "dlg", Rect{0, 0, 100, 100});
    ColourBox button("btn", Rect{0, 0, 10, 10});
    dialog.addChild(&button);
    // Cleared so that the dirty flag checked after show() is known to come from it.
    button.setDirty(false);

    // The dialog has no parent yet, so show() goes through its context to find the root and adds
    // itself there.
    dialog.show();
    ASSERT_EQ(ui().children, std::vector<UIThing*>{&dialog});
    EXPECT_EQ(dialog.parent, &ui());
    EXPECT_EQ(dialog.getFocusedWidget(), nullptr) << "showing gives no control the focus";
    EXPECT_FALSE(button.hasFocus());
    EXPECT_TRUE(button.isDirty());

    Container other;
    other.setContext(uiContext());
    other.show();
    EXPECT_EQ(ui().children.back(), &other);
    // The dialog is already listed; showing it again moves it to the end of the list, which is
    // painted last.
    dialog.show();
    EXPECT_EQ(ui().children.back(), &dialog) << "showing again puts it on top";
    dialog.hide();
    EXPECT_EQ(ui().children, std::vector<UIThing*>{&other});
    // As with removeChild, hiding takes the widget off the list but leaves its parent pointer in
    // place.
    EXPECT_EQ(dialog.parent, &ui());

    // With neither a context nor a parent there is no root to find, and both calls must return
    // without doing anything.
    Container rootless;
    EXPECT_EQ(rootless.root(), nullptr);
    rootless.show();
    rootless.hide();
    EXPECT_EQ(ui().children, std::vector<UIThing*>{&other})
        << "a widget given no UI system shows and hides nowhere";
    // The button got no context of its own, so the search climbs to the dialog, which has one even
    // while hidden.
    EXPECT_EQ(button.root(), &ui()) << "a child without its own asks its parent's";
}

TEST_F(WidgetTreeTest, ListenersMayChangeTheListenerSetWhileBeingNotified)
{
    ColourBox button("btn", Rect{0, 0, 100, 100});
    ui().addChild(&button);
    EventTrace late;
    // Takes itself out and puts another listener in from within the callback. Notifying straight
    // from the live set would then work on a collection that changes under the loop.
    struct SelfRemover : MouseListener {
        SelfRemover(UIThing& w, EventTrace& t) : widget(w), other(t) {}
        void mousePressed(const MouseEvent&) override
        {
            ++calls;
            widget.removeMouseListener(this);
            widget.addMouseListener(&other);
        }
        UIThing& widget;
        EventTrace& other;
        int calls = 0;
    } remover(button, late);
    // Registering the same listener twice still brings one call per event, as the count of 1 below
    // shows.
    button.addMouseListener(&remover);
    button.addMouseListener(&remover);

    pushButton(true, 10, 10);
    game->update();
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(late.str(), "") << "a listener added during notification waits for the next event";
    // By now the set holds the other listener alone, so this press leaves the count at 1 and
    // appears in the trace.
    pushButton(true, 10, 10);
    game->update();
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(late.str(), "pressed:btn@10,10\n");
}

TEST_F(WidgetTreeTest, EventsCarryTheirSourceAndIdAndContainersPassThemUnchanged)
{
    Container dialog;
    place(dialog, "dlg", Rect{100, 100, 200, 200});
    ColourBox button("btn", Rect{10, 10, 50, 50});
    button.id = 42;
    dialog.addChild(&button);
    ui().addChild(&dialog);
    // Copies the event's fields out, so that they can be checked once the frame is over.
    struct Probe : MouseListener {
        void mouseClicked(const MouseEvent& e) override
        {
            source = e.source;
            id = e.id;
            x = e.x;
            y = e.y;
            button = e.button;
        }
        UIThing* source = nullptr;
        int id = 0, x = 0, y = 0, button = 0;
    } probe;
    button.addMouseListener(&probe);
    // The button starts at 100 + 10 = 110 on both axes. Relative to it the click would be at
    // 15,20, but listeners must receive 125,130.
    pushClick(125, 130);
    game->update();
    EXPECT_EQ(probe.source, &button);
    EXPECT_EQ(probe.id, 42);
    EXPECT_EQ(probe.x, 125) << "positions stay in screen coordinates";
    EXPECT_EQ(probe.y, 130);
    EXPECT_EQ(probe.button, SDL_BUTTON_LEFT);
}

TEST_F(WidgetTreeTest, OverlappingSiblingsTheFirstAddedTakesTheClickTheLastIsDrawnOnTop)
{
    Container dialog;
    place(dialog, "dlg", Rect{0, 0, 640, 480});
    ColourBox first("first", Rect{100, 100, 100, 100}, kRed);
    ColourBox second("second", Rect{150, 150, 100, 100}, kBlue);
    dialog.addChild(&first);
    dialog.addChild(&second);
    ui().addChild(&dialog);
    EventTrace trace;
    trace.listenTo(first);
    trace.listenTo(second);

    // (175, 175) lies in both boxes, which overlap from 150 to 199. Hit testing stops at the first
    // match in list order, while painting goes through the same list and lets the later box cover
    // the earlier one. So the click goes to the red box although the pixel there is blue.
    pushClick(175, 175);
    game->update();
    EXPECT_EQ(trace.str(), "pressed:first@175,175\nreleased:first@175,175\nclicked:first@175,175\n");
    EXPECT_EQ(bufferAt(175, 175), kBlue);
    EXPECT_EQ(bufferAt(120, 120), kRed);
}

TEST_F(WidgetTreeTest, HoverMovesFromAButtonToTheEmptyAreaOfItsDialog)
{
    Container dialog;
    place(dialog, "dlg_Test", Rect{100, 100, 300, 200});
    ColourBox button("btn_Ok", Rect{20, 20, 80, 30});
    dialog.addChild(&button);
    ui().addChild(&dialog);
    EventTrace trace;
    trace.listenTo(ui());
    trace.listenTo(dialog);
    trace.listenTo(button);

    // Five motions are queued for one frame and each is handled in turn, so the trace holds every
    // step and not just the last position. The button covers x 120 to 199 and y 120 to 149; (300,
    // 250) is on the dialog, (600, 450) outside it.
    pushMotion(130, 130);
    pushMotion(140, 135);
    pushMotion(300, 250);
    pushMotion(320, 260);
    pushMotion(600, 450);
    game->update();

    // Leaving one widget is reported before entering the next, and entering before the move
    // itself. The root is listened to as well, yet it reports moves without an entered line.
    EXPECT_EQ(trace.str(),
              "entered:btn_Ok\n"
              "moved:btn_Ok@130,130\n"
              "moved:btn_Ok@140,135\n"
              "exited:btn_Ok\n"
              "entered:dlg_Test\n"
              "moved:dlg_Test@300,250\n"
              "moved:dlg_Test@320,260\n"
              "exited:dlg_Test\n"
              "moved:UISystem@600,450\n");
    EXPECT_EQ(UIThing::hoveredWidget, &ui());

    trace.clear();
    pushMotion(300, 250);
    game->update();
    // Coming back from the root, the trace shows no exited line for it either.
    EXPECT_EQ(trace.str(), "entered:dlg_Test\nmoved:dlg_Test@300,250\n");
    EXPECT_EQ(UIThing::hoveredWidget, &dialog);
}

TEST_F(WidgetTreeTest, AWidgetDestroyedWhileHoveredIsForgotten)
{
    auto button = std::make_unique<ColourBox>("btn", Rect{0, 0, 50, 50});
    ui().addChild(button.get());
    pushMotion(10, 10);
    game->update();
    ASSERT_EQ(UIThing::hoveredWidget, button.get());
    // Taken off the list before it is destroyed, so that the root keeps no pointer to it.
    ui().removeChild(button.get());
    button.reset();
    // hoveredWidget is a static raw pointer, so destroying the widget has to clear it; otherwise
    // the next motion would send an exit event to a dead object.
    EXPECT_EQ(UIThing::hoveredWidget, nullptr);
    pushMotion(20, 20);
    game->update();
    EXPECT_EQ(UIThing::hoveredWidget, &ui());
}

TEST_F(WidgetTreeTest, ButtonEventsFocusTheChildUnderThePointerWhenItCanTakeIt)
{
    std::ostringstream focusTrace;
    Container dialog;
    place(dialog, "dlg", Rect{0, 0, 640, 480});
    ColourBox edit("edit", Rect{0, 0, 100, 100});
    // The last argument makes the label unable to take the focus.
    ColourBox label("label", Rect{200, 0, 100, 100}, kRed, false);
    ColourBox other("other", Rect{400, 0, 100, 100});
    for (ColourBox* box : {&edit, &label, &other}) {
        box->focusTrace = &focusTrace;
        dialog.addChild(box);
    }
    ui().addChild(&dialog);

    // The press on edit focuses it, the press on the label changes nothing, the release over other
    // moves the focus there, and the plain motion back over edit leaves it alone.
    pushButton(true, 10, 10);
    pushButton(true, 210, 10);
    pushButton(false, 410, 10);
    pushMotion(50, 50);
    game->update();
    // The release focuses "other"; it ends presses that began elsewhere, so
    // no click follows.
    EXPECT_EQ(focusTrace.str(), "gain:edit\nlose:edit\ngain:other\n");
    EXPECT_EQ(dialog.getFocusedWidget(), &other);
    EXPECT_EQ(ui().getFocusedWidget(), &other) << "the root passes through its focused dialog";
}

TEST_F(WidgetTreeTest, TabWalksTheFocusableChildrenAndWrapsAround)
{
    std::ostringstream focusTrace;
    Container dialog;
    place(dialog, "dlg", Rect{0, 0, 640, 480});
    ColourBox a("a", Rect{}), label("label", Rect{}, kRed, false), b("b", Rect{});
    for (ColourBox* box : {&a, &label, &b}) {
        box->focusTrace = &focusTrace;
        dialog.addChild(box);
    }
    ui().addChild(&dialog);

    // Starting with nothing focused, the first Tab picks the first child, the second skips the
    // label, and the third wraps around to the start. The releases do not move the focus, or the
    // trace would be twice as long.
    for (int press = 0; press < 3; ++press) {
        pushKey(true, SDLK_TAB);
        pushKey(false, SDLK_TAB);
    }
    game->update();
    EXPECT_EQ(focusTrace.str(), "gain:a\nlose:a\ngain:b\nlose:b\ngain:a\n");
    EXPECT_EQ(dialog.getFocusedWidget(), &a);
}

TEST_F(WidgetTreeTest, TabWithASingleFocusableChildGivesItTheFocusAgain)
{
    std::ostringstream focusTrace;
    Container dialog;
    dialog.setContext(uiContext());
    place(dialog, "dlg", Rect{0, 0, 640, 480});
    ColourBox label("label", Rect{}, kRed, false), only("only", Rect{});
    for (ColourBox* box : {&label, &only}) {
        box->focusTrace = &focusTrace;
        dialog.addChild(box);
    }
    dialog.setFocus(&only);
    ui().addChild(&dialog);
    // Drops the gain from setFocus above, so that what follows comes from the Tab key.
    focusTrace.str("");

    pushKey(true, SDLK_TAB);
    game->update();
    // The walk wraps past the label back to the same child, which is told that it lost and then
    // regained the focus, not left untouched.
    EXPECT_EQ(focusTrace.str(), "lose:only\ngain:only\n");
    EXPECT_TRUE(only.hasFocus());
    EXPECT_EQ(dialog.getFocusedWidget(), &only);
}

TEST_F(WidgetTreeTest, TabWithoutAFocusableChildPassesTheTraversalToTheParent)
{
    std::ostringstream focusTrace;
    Container outer, inner;
    outer.setContext(uiContext());
    place(outer, "outer", Rect{0, 0, 640, 480});
    place(inner, "inner", Rect{0, 0, 100, 100});
    ColourBox field("field", Rect{200, 0, 50, 50});
    ColourBox label("label", Rect{}, kRed, false);
    field.focusTrace = &focusTrace;
    label.focusTrace = &focusTrace;
    inner.addChild(&label);
    outer.addChild(&inner);
    outer.addChild(&field);
    // Succeeds although nothing inside inner can be focused: it records inner as the outer
    // container's current child, while getFocusedWidget, which looks for a real control, still
    // finds none.
    EXPECT_TRUE(outer.setFocus(&inner));
    EXPECT_EQ(outer.getFocusedWidget(), nullptr) << "a grouping takes no focus of its own";

    KeyEvent tab;
    tab.key = SDLK_TAB;
    // Called directly, without a frame, to test the hand-over alone. inner has no focusable child,
    // so it passes Tab to outer, which moves on from inner to field.
    inner.keyPressed(tab);
    EXPECT_EQ(focusTrace.str(), "gain:field\n");
    EXPECT_EQ(outer.getFocusedWidget(), &field);
    EXPECT_FALSE(label.hasFocus());

    // Through the frame: a screen with nothing focusable hands Tab to the root.
    Container screen;
    place(screen, "screen", Rect{0, 0, 640, 480});
    ColourBox picture("picture", Rect{}, kRed, false);
    screen.addChild(&picture);
    // outer was never added to the root, but it shares the root's UI system through its context,
    // so its field still holds the focus that the next Tab takes away.
    ui().addChild(&screen);
    focusTrace.str("");
    pushKey(true, SDLK_TAB);
    game->update();
    EXPECT_EQ(focusTrace.str(), "lose:field\n") << "the keys went to a screen the field is not on";
    EXPECT_EQ(ui().focusHandler.focusedWidget(), nullptr)
        << "neither the screen nor the root takes the focus";
}

TEST_F(WidgetTreeTest, OtherKeysGoToTheFocusedChildOnly)
{
    Container dialog;
    place(dialog, "dlg", Rect{0, 0, 640, 480});
    ColourBox a("a", Rect{}), b("b", Rect{});
    dialog.addChild(&a);
    dialog.addChild(&b);
    ui().addChild(&dialog);
    EventTrace trace;
    trace.listenTo(dialog);
    trace.listenTo(a);
    trace.listenTo(b);

    // The dialog is listened to as well, so the empty trace shows that it does not report the key
    // in place of a focused child.
    pushKey(true, SDLK_x);
    game->update();
    EXPECT_EQ(trace.str(), "") << "no focused child: the key goes nowhere";

    dialog.setFocus(&b);
    pushKey(true, SDLK_x);
    pushKey(false, SDLK_x);
    game->update();
    // SDLK_x is the character code of 'x', 120. The dialog and the unfocused child add no lines.
    EXPECT_EQ(trace.str(), "keyPressed:b key=120 raw=120\nkeyReleased:b key=120 raw=120\n");
}

// Sets up one grey dialog with a red and a blue box for the repaint tests. On screen the dialog
// spans x 100 to 399 and y 100 to 299, left x 110 to 209 and right x 250 to 349, both boxes y 110
// to 159; the pixel checks below rely on these numbers.
class PaintTest : public WidgetTreeTest {
protected:
    void SetUp() override
    {
        // The base has to come first, because the lines after it use the root and the display.
        WidgetTreeTest::SetUp();
        place(dialog, "dlg", Rect{100, 100, 300, 200});
        dialog.backgroundColor = RGBAColor{0x80, 0x80, 0x80, 255};
        dialog.addChild(&left);
        dialog.addChild(&right);
        ui().addChild(&dialog);
        // Stale pixels in the buffer before the first frame; no repaint
        // may show them.
        SDL_Surface* surface = display->surface();
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x12, 0x34, 0x56));
    }

    Container dialog;
    HalfBox left{"left", Rect{10, 10, 100, 50}, kRed};
    ColourBox right{"right", Rect{150, 10, 100, 50}, kBlue};
};

TEST_F(PaintTest, ADirtyLeafIsRepaintedFromWhatLiesUnderItAndNothingElseIs)
{
    // The first frame paints everything once and gives the counts that the later checks build on.
    game->update();
    ASSERT_EQ(left.draws, 1);
    ASSERT_EQ(right.draws, 1);
    EXPECT_EQ(bufferAt(110, 110), kRed);
    EXPECT_EQ(bufferAt(250, 110), kBlue);

    // Marks outside the leaf, inside and outside the dialog, must survive.
    SDL_Surface* surface = display->surface();
    // Painted straight onto the surface, behind the widgets' backs: the mark lasts just as long as
    // no repaint touches its pixels. This one lies on bare dialog background, the next on the
    // right box.
    SDL_Rect markInDialog = {300, 250, 4, 4};
    SDL_Rect markOnRight = {260, 120, 4, 4};
    const Uint32 green = SDL_MapRGB(surface->format, 0, 0xff, 0);
    SDL_FillRect(surface, &markInDialog, green);
    SDL_FillRect(surface, &markOnRight, green);

    game->update();
    EXPECT_EQ(left.draws, 1) << "nothing is dirty, nothing is drawn";

    left.half = true;
    left.setDirty(true);
    game->update();
    EXPECT_EQ(left.draws, 2);
    EXPECT_EQ(right.draws, 1);
    // Of the 100 pixels the box now paints 50, x 110 to 159. From 160 to 209 the dialog's grey
    // must show, not the old red nor the stale colour from SetUp.
    EXPECT_EQ(bufferAt(110, 110), kRed) << "the left half is drawn again";
    EXPECT_EQ(bufferAt(170, 140), kGrey) << "the right half shows the dialog under it";
    EXPECT_EQ(bufferAt(209, 159), kGrey);
    EXPECT_EQ(bufferAt(210, 110), kGrey) << "the pixel past the edge comes from the dialog";
    EXPECT_EQ(bufferAt(301, 251), kGreen);
    EXPECT_EQ(bufferAt(261, 121), kGreen);
    EXPECT_EQ(bufferAt(250, 110), kBlue);
}

TEST_F(PaintTest, MakingTheDialogDirtyRepaintsEveryChildAndAnInvisibleOneIsSkipped)
{
    game->update();
    // Changes a plain field and leaves the box in the list, so it still gets the dirty flag from
    // the dialog, and clicks too.
    right.visible = false;
    dialog.setDirty(true);
    game->update();
    EXPECT_EQ(left.draws, 2);
    EXPECT_EQ(right.draws, 1);
    EXPECT_TRUE(right.isDirty()) << "an invisible widget stays dirty";

    EventTrace trace;
    trace.listenTo(right);
    pushClick(260, 120);
    game->update();
    EXPECT_EQ(trace.str(), "pressed:right@260,120\nreleased:right@260,120\nclicked:right@260,120\n")
        << "an invisible widget still takes input";
}

TEST_F(PaintTest, TheBackgroundColourFillsExactlyTheWidgetsRectangle)
{
    struct Empty : UIThing {
        void draw(Display&) override {}
    } fillOnly;
    fillOnly.rect = Rect{150, 100, 50, 40};
    fillOnly.backgroundColor = RGBAColor{0xff, 0, 0, 255};
    dialog.addChild(&fillOnly);
    game->update();

    // The fill starts at 100 + 150 = 250 and 100 + 100 = 200, so 299 and 239 are the last pixels
    // covered. The points at 300, 240 and 249 catch a fill that is one pixel too large.
    EXPECT_EQ(bufferAt(250, 200), kRed);
    EXPECT_EQ(bufferAt(299, 239), kRed);
    EXPECT_EQ(bufferAt(300, 239), kGrey);
    EXPECT_EQ(bufferAt(299, 240), kGrey);
    EXPECT_EQ(bufferAt(249, 200), kGrey);

    fillOnly.backgroundColor = RGBAColor{0xff, 0, 0, 0};
    // Assigning the colour field does not mark the widget dirty. The repaint must also restore the
    // dialog's grey beneath it, or the old red would remain.
    fillOnly.setDirty(true);
    game->update();
    EXPECT_EQ(bufferAt(250, 200), kGrey) << "alpha 0 fills nothing";
    EXPECT_EQ(bufferAt(299, 239), kGrey);
}

TEST_F(PaintTest, MagentaDrawnUnderAWidgetComesBackAsMagentaNotAsAHole)
{
    // The key colour of images must not turn a drawn magenta into a hole.
    ColourBox magenta{"magenta", Rect{5, 5, 150, 70}, 0xf000f0};
    // addChild would append the box and paint it on top; put in front of the list, it lies beneath
    // both others. Since addChild is bypassed, the parent has to be set by hand.
    dialog.children.insert(dialog.children.begin(), &magenta);
    magenta.parent = &dialog;
    game->update();
    EXPECT_EQ(bufferAt(190, 130), kRed);
    left.half = true;
    left.setDirty(true);
    game->update();
    // The point is in the half that left no longer paints. It must show the box directly beneath,
    // not the dialog's grey further down.
    EXPECT_EQ(bufferAt(190, 130), 0xf000f0u);
    EXPECT_EQ(bufferAt(130, 130), kRed);
    EXPECT_EQ(magenta.draws, 2) << "the widget under the damage is drawn again, from its source";
    // The box is a local and dies before the fixture's dialog, so it is taken off the list first
    // and no dead pointer stays behind.
    dialog.removeChild(&magenta);
}

} // namespace

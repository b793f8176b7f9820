/*
 * Exercises keyboard focus from queued input to its visible effects: which control holds it, the
 * gain and lose notices, the repaints and the pixels of the frame. FocusHandlerTest builds one
 * screen with nested containers and walks it with Tab, clicks, modal dialogs and the destruction
 * of a focused control. ControlCapabilitiesTest builds the standard controls from section text and
 * compares what they answer about the focus with how they behave under a click and a down arrow.
 * Input is only queued by the push helpers, so an update has to follow before a result can be
 * read.
 */
#include "UI/FocusHandler.h"

#include "UI/Button.h"
#include "UI/Canvas.h"
#include "UI/DialogBox.h"
#include "UI/DropDownList.h"
#include "UI/HSlider.h"
#include "UI/HighlightButton.h"
#include "UI/Label.h"
#include "UI/List.h"
#include "UI/ProgressBar.h"
#include "UI/RadioButton.h"
#include "UI/SkinCanvas.h"
#include "UI/TextArea.h"
#include "UI/TextBox.h"
#include "UI/ToggleButton.h"
#include "UI/UISystem.h"
#include "UI/VScrollBar.h"
#include "UI/WorldCanvas.h"

#include "ControlsFixture.h"
#include "DialogFixture.h"
#include "GameFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using testing_support::ColourBox;
using testing_support::ControlsFixture;
using testing_support::EventTrace;
using testing_support::GameFixture;
using testing_support::place;

namespace {

const std::uint32_t kRed = 0xff0000;
const std::uint32_t kGreen = 0x00ff00;
const std::uint32_t kBlue = 0x0000ff;
const std::uint32_t kWhite = 0xffffff;

/// A box drawn white while it has the focus and in its own colour otherwise.
class FocusBox : public ColourBox {
public:
    using ColourBox::ColourBox;
    // The base class paints with the member colour, so it is swapped for white during the call and
    // put back afterwards; otherwise the box would stay white after losing the focus.
    void draw(Display& display) override
    {
        const std::uint32_t own = colour;
        if (hasFocus())
            colour = kWhite;
        ColourBox::draw(display);
        colour = own;
    }
};

/// A screen of the whole window: box a; a panel holding a label, box b, a
/// hidden box, a disabled box; a list; box e. Tab order: a, b, list, e.
class FocusHandlerTest : public GameFixture {
protected:
    // The order of the addChild calls is the tab order the tests expect, with the panel's children
    // taking the panel's place between a and the list. Positions inside the panel are relative to
    // it: b at x 60 in a panel at x 100 covers window x 160 to 209, which is why the tests probe
    // and click x 170.
    void SetUp() override
    {
        GameFixture::SetUp();
        place(screen, "screen", Rect{0, 0, 640, 480});
        place(panel, "panel", Rect{100, 0, 300, 100});
        hidden.visible = false;
        disabled.enabled = false;
        list.name = "lst_Items";
        list.setRect(Rect{0, 200, 200, 100});
        screen.addChild(&a);
        screen.addChild(&panel);
        panel.addChild(&label);
        panel.addChild(&b);
        panel.addChild(&hidden);
        panel.addChild(&disabled);
        screen.addChild(&list);
        screen.addChild(&e);
        // The list is no ColourBox and gets no trace, so its turns with the focus leave no lines
        // in focusTrace.
        for (ColourBox* box : std::initializer_list<ColourBox*>{&a, &label, &b, &hidden, &disabled, &e})
            box->focusTrace = &focusTrace;
        ui().addChild(&screen);
    }

    // Shift is passed as a modifier of the Tab key itself, on press and release alike. The update
    // delivers both events, so the focus can be read as soon as this returns.
    void tab(bool backwards = false)
    {
        pushKey(true, SDLK_TAB, backwards ? KMOD_LSHIFT : KMOD_NONE);
        pushKey(false, SDLK_TAB, backwards ? KMOD_LSHIFT : KMOD_NONE);
        game->update();
    }

    // "none" stands for a null focused widget, which lets the tests compare plain strings without
    // a null check.
    std::string focusedName() const
    {
        UIThing* focused = ui().focusHandler.focusedWidget();
        return focused ? focused->name : "none";
    }

    Container screen, panel;
    FocusBox a{"a", Rect{0, 0, 50, 50}, kRed};
    ColourBox label{"label", Rect{0, 0, 50, 50}, kRed, false};
    FocusBox b{"b", Rect{60, 0, 50, 50}, kGreen};
    ColourBox hidden{"hidden", Rect{120, 0, 50, 50}};
    ColourBox disabled{"disabled", Rect{180, 0, 50, 50}};
    List list;
    FocusBox e{"e", Rect{500, 0, 50, 50}, kBlue};
    std::ostringstream focusTrace;
};

TEST_F(FocusHandlerTest, TabAndShiftTabWalkEveryStopOfTheScreenAcrossContainers)
{
    EXPECT_EQ(focusedName(), "none");
    // Both ends wrap: Tab on e goes to a, and Shift-Tab on a goes back to e. The first step starts
    // with nothing focused and lands on the first stop.
    const struct Step {
        bool backwards;
        const char* expected;
    } steps[] = {
        {false, "a"},  {false, "b"},         {false, "lst_Items"}, {false, "e"},
        {false, "a"},  {true, "e"},          {true, "lst_Items"},  {true, "b"},
        {true, "a"},   {true, "e"},
    };
    for (const Step& step : steps) {
        tab(step.backwards);
        EXPECT_EQ(focusedName(), step.expected) << (step.backwards ? "Shift-Tab" : "Tab");
    }
    // The list is a stop without a trace, so each pass over it shows as a gap: "lose:b" is
    // followed by "gain:e" going forward, and "lose:e" by "gain:b" going back.
    EXPECT_EQ(focusTrace.str(),
              "gain:a\nlose:a\ngain:b\nlose:b\n"
              "gain:e\nlose:e\ngain:a\nlose:a\ngain:e\nlose:e\n"
              "gain:b\nlose:b\ngain:a\nlose:a\ngain:e\n")
        << "the label, the hidden and the disabled box are never visited";
    EXPECT_EQ(screen.getFocusedWidget(), &e) << "the containers point at the focused control";
    EXPECT_EQ(FocusHandler::focusOrder(screen),
              (std::vector<UIThing*>{&a, &b, &list, &e}));
}

// Counts draws around one move of the focus from a to b. Both boxes must be drawn exactly once
// more over the two updates, while e, which the move does not touch, keeps its count.
TEST_F(FocusHandlerTest, OnlyWhatGainsAndLosesTheFocusIsRepaintedAndTheFrameShowsIt)
{
    tab();
    game->update();
    EXPECT_EQ(frameAt(10, 10), kWhite) << "a has the focus";
    EXPECT_EQ(frameAt(170, 10), kGreen);
    // The counts are taken after the first focus change has been drawn, so that only the second
    // Tab can add to them.
    const int drawsOfE = e.draws;
    const int drawsOfA = a.draws;
    const int drawsOfB = b.draws;

    tab();
    game->update();
    EXPECT_EQ(frameAt(10, 10), kRed) << "a lost the focus and was repainted";
    EXPECT_EQ(frameAt(170, 10), kWhite) << "b gained it and was repainted";
    EXPECT_EQ(frameAt(510, 10), kBlue);
    EXPECT_EQ(a.draws, drawsOfA + 1);
    EXPECT_EQ(b.draws, drawsOfB + 1);
    EXPECT_EQ(e.draws, drawsOfE) << "a control the focus did not touch is not repainted";
}

TEST_F(FocusHandlerTest, AClickInAnotherContainerTakesTheOneFocusFromTheControlThatHadIt)
{
    tab();
    ASSERT_TRUE(a.hasFocus());
    // The point lies 10 pixels inside b, which sits in the panel while a sits directly on the
    // screen, so the focus has to cross from one container to another.
    pushClick(170, 10);
    game->update();
    game->update();
    EXPECT_FALSE(a.hasFocus()) << "one control has the focus on the whole screen";
    EXPECT_TRUE(b.hasFocus());
    EXPECT_EQ(focusedName(), "b");
    EXPECT_EQ(frameAt(10, 10), kRed);
    EXPECT_EQ(frameAt(170, 10), kWhite);

    tab();
    EXPECT_EQ(focusedName(), "lst_Items") << "Tab goes on from the clicked control";
}

TEST_F(FocusHandlerTest, KeysReachTheFocusedControlAlsoAfterItsScreenIsShownAgain)
{
    // The trace listens to three boxes, so a key that reached a or e instead of b would show up as
    // a line with the wrong name. Keys 120 and 121 are the codes of x and y.
    EventTrace trace;
    for (UIThing* widget : std::initializer_list<UIThing*>{&a, &b, &e})
        trace.listenTo(*widget);
    tab();
    tab();
    // Drops whatever the two Tabs left in the trace, so the final comparison covers the two letter
    // keys alone.
    trace.clear();
    pushKey(true, SDLK_x);
    game->update();
    screen.hide();
    screen.show();
    ASSERT_EQ(screen.getFocusedWidget(), &b) << "showing the screen again keeps its focus";
    pushKey(true, SDLK_y);
    game->update();
    EXPECT_EQ(trace.str(), "keyPressed:b key=120 raw=120\nkeyPressed:b key=121 raw=121\n");
}

// The first Tab focuses a on the screen. With the dialog on top, three more give yes, no and yes
// again, since the traversal wraps inside the dialog and does not go out to the list or e.
TEST_F(FocusHandlerTest, AModalDialogKeepsTheTraversalInsideIt)
{
    DialogBox dialog;
    place(dialog, "dlg_Ask", Rect{200, 200, 200, 100});
    FocusBox yes{"yes", Rect{0, 0, 50, 50}}, no{"no", Rect{100, 0, 50, 50}};
    yes.focusTrace = &focusTrace;
    no.focusTrace = &focusTrace;
    dialog.addChild(&yes);
    dialog.addChild(&no);
    tab();
    ui().pushModal(&dialog);
    tab();
    tab();
    tab();
    EXPECT_EQ(focusTrace.str(), "gain:a\nlose:a\ngain:yes\nlose:yes\ngain:no\nlose:no\ngain:yes\n")
        << "the screen behind loses the focus and is not visited";
    ui().popModal();
    // Emptied after popModal, yet the lines "lose:yes" and "gain:a" still appear: the focus
    // changes hands with the next key and update, not inside popModal itself.
    focusTrace.str("");
    pushKey(true, SDLK_x);
    game->update();
    EXPECT_EQ(focusTrace.str(), "lose:yes\ngain:a\n") << "the screen gets back the focus it had";
    EXPECT_EQ(focusedName(), "a");
}

/// The focused control is destroyed while its screen takes the keys, or
/// while a modal dialog above remembers it for the screen: no focus is left
/// behind, the keys reach nobody, and Tab starts again from the first stop.
TEST_F(FocusHandlerTest, AControlDestroyedWhileFocusedLeavesNoFocusBehind)
{
    EventTrace trace;
    for (UIThing* widget : std::initializer_list<UIThing*>{&a, &b, &list, &e})
        trace.listenTo(*widget);
    // The second round differs in where the focus is kept when the control dies: the handler no
    // longer holds it, but the screen's focus is remembered for the time after the dialog.
    for (const bool underModal : {false, true}) {
        SCOPED_TRACE(underModal ? "remembered under a modal dialog" : "on the screen");
        auto doomed = std::make_unique<FocusBox>("doomed", Rect{300, 300, 20, 20});
        panel.addChild(doomed.get());
        ASSERT_TRUE(panel.setFocus(doomed.get()));
        DialogBox dialog;
        place(dialog, "dlg_Ask", Rect{200, 200, 200, 100});
        if (underModal) {
            ui().pushModal(&dialog);
            // The key and update make the dialog, which has no controls of its own, take over the
            // input. Only then is the focus gone from the screen and merely remembered, which the
            // assertion below makes sure of.
            pushKey(true, SDLK_x);
            game->update();
            ASSERT_EQ(focusedName(), "none") << "the screen's focus is remembered, not kept";
        }
        // The box is taken out of the panel before it is destroyed, so the panel holds no pointer
        // to a dead child. The dialog stays up until after that, because the remembered focus must
        // be dropped while it is still set aside.
        panel.removeChild(doomed.get());
        doomed.reset();
        if (underModal)
            ui().popModal();
        EXPECT_EQ(focusedName(), "none");
        EXPECT_EQ(screen.getFocusedWidget(), nullptr);
        EXPECT_EQ(panel.getFocusedWidget(), nullptr);

        trace.clear();
        pushKey(true, SDLK_y);
        game->update();
        EXPECT_EQ(focusedName(), "none") << "no remembered focus comes back";
        EXPECT_EQ(trace.str(), "") << "the key reaches no other control";
        tab();
        EXPECT_EQ(focusedName(), "a");
        // The Tab above left a focused; clearing it lets the next round begin without a focus.
        ui().focusHandler.clear();
    }
}

// The pictures screen is added after the fixture's screen and lies in front of it. Tab finds no
// stop there and does not fall back to a or b behind it. Asking for the focus directly fails too:
// for a box built as not focusable, for an invisible one and for null.
TEST_F(FocusHandlerTest, AScreenWithoutStopsKeepsNoFocusAndRefusesDecorations)
{
    Container pictures;
    place(pictures, "pictures", Rect{0, 0, 640, 480});
    ColourBox picture("picture", Rect{0, 0, 100, 100}, kRed, false);
    pictures.addChild(&picture);
    ui().addChild(&pictures);
    tab();
    EXPECT_EQ(focusedName(), "none");
    EXPECT_FALSE(ui().focusHandler.focus(&picture));
    EXPECT_FALSE(ui().focusHandler.focus(&hidden));
    EXPECT_FALSE(ui().focusHandler.focus(nullptr));
    EXPECT_FALSE(picture.hasFocus());
}

/// Buttons of a dialog: the arrows walk them like Tab (up and left back),
/// Enter and Space click the focused one instead of the default button, and
/// a focused list keeps the arrows for itself.
TEST_F(FocusHandlerTest, ArrowsWalkTheButtonsAndEnterOrSpaceClicksTheFocusedOne)
{
    DialogBox dialog;
    dialog.setContext(uiContext());
    place(dialog, "dlg_Buttons", Rect{0, 0, 640, 480});
    Button ok, other, third;
    List items;
    ok.name = "btn_Ok";
    other.name = "btn_Other";
    third.name = "btn_Third";
    items.name = "lst_Items";
    ok.setRect(Rect{10, 10, 80, 30});
    other.setRect(Rect{100, 10, 80, 30});
    third.setRect(Rect{190, 10, 80, 30});
    items.setRect(Rect{10, 100, 200, 100});
    // The ids separate the buttons in the action trace, where a line reads name#id; btn_Ok keeps
    // the id it was built with and shows as #1.
    other.id = 7;
    third.id = 8;
    for (UIThing* control : std::initializer_list<UIThing*>{&ok, &other, &third, &items})
        dialog.addChild(control);
    dialog.setDefaultButton(&ok);
    testing_support::ActionTrace actions;
    for (Button* button : {&ok, &other, &third})
        button->addActionListener(&actions);
    ui().pushModal(&dialog);

    const auto press = [this](SDLKey key) {
        pushKey(true, key);
        game->update();
    };
    press(SDLK_RETURN);
    EXPECT_EQ(actions.str(), "action:btn_Ok#1\n") << "nothing focused: Enter is the default button";
    actions.clear();

    // The steps form one continuous walk. Down with no focus lands on the first button, Up from
    // there wraps to the list, and the second Up stays because the list takes arrows itself. Tab
    // is what leaves the list, back to btn_Ok, and Down ends on btn_Other, which the Enter and
    // Space below then click.
    const struct Step {
        SDLKey key;
        const char* focused;
    } steps[] = {{SDLK_DOWN, "btn_Ok"},      {SDLK_RIGHT, "btn_Other"}, {SDLK_RIGHT, "btn_Third"},
                 {SDLK_LEFT, "btn_Other"},   {SDLK_UP, "btn_Ok"},       {SDLK_UP, "lst_Items"},
                 {SDLK_UP, "lst_Items"},     {SDLK_TAB, "btn_Ok"},      {SDLK_DOWN, "btn_Other"}};
    for (const Step& step : steps) {
        press(step.key);
        EXPECT_EQ(focusedName(), step.focused) << step.key;
    }
    EXPECT_EQ(actions.str(), "") << "moving the focus clicks nothing";
    press(SDLK_RETURN);
    press(SDLK_SPACE);
    EXPECT_EQ(actions.str(), "action:btn_Other#7\naction:btn_Other#7\n")
        << "Enter and Space click the focused button, not the default one";
    // The dialog is a local object, so it leaves the UI before the end of the test destroys it.
    ui().popModal();
}

/// The standard controls, each built from its section as a dialog does and
/// placed on a screen before a button: what each answers about the focus,
/// whether a click gives it the focus, and whether the down arrow then stays
/// with it or moves the focus on to the button.
class ControlCapabilitiesTest : public ControlsFixture {
protected:
    // Gives the builds one signature returning UIThing*, whatever the control, so that pointers to
    // the instances fit into a single table column.
    template <class Control>
    UIThing* make(const std::string& controlName, const std::string& sectionText)
    {
        return build<Control>(controlName, sectionText);
    }

    std::string focusedName() const
    {
        UIThing* focused = ui().focusHandler.focusedWidget();
        return focused ? focused->name : "none";
    }
};

TEST_F(ControlCapabilitiesTest, EachStandardControlAnswersWhatItTakesOfTheFocus)
{
    using Build = UIThing* (ControlCapabilitiesTest::*)(const std::string&, const std::string&);
    // Three patterns occur in the table: buttons take the focus but not the arrows, the lists,
    // slider and text box take both, and the remaining controls take neither.
    const struct Case {
        const char* name;
        Build build;
        const char* section;
        bool canFocus, takesArrowKeys, isButton;
    } cases[] = {
        {"btn_Push", &ControlCapabilitiesTest::make<Button>, "", true, false, true},
        {"btn_Hot", &ControlCapabilitiesTest::make<HighlightButton>, "", true, false, true},
        {"tgl_Check", &ControlCapabilitiesTest::make<ToggleButton>, "", true, false, true},
        {"rdo_Choice", &ControlCapabilitiesTest::make<RadioButton>, "", true, false, true},
        {"lst_Items", &ControlCapabilitiesTest::make<List>, "Items = one, two\n", true, true, false},
        {"ddl_Items", &ControlCapabilitiesTest::make<DropDownList>, "Items = one, two\n", true, true,
         false},
        {"hs_Volume", &ControlCapabilitiesTest::make<HSlider>, "", true, true, false},
        {"txb_Name", &ControlCapabilitiesTest::make<TextBox>, "MaxSize = 8\n", true, true, false},
        {"txa_Note", &ControlCapabilitiesTest::make<TextArea>, "", false, false, false},
        {"lbl_Caption", &ControlCapabilitiesTest::make<Label>, "", false, false, false},
        {"cvs_Picture", &ControlCapabilitiesTest::make<Canvas>, "", false, false, false},
        {"cvs_Skin", &ControlCapabilitiesTest::make<SkinCanvas>, "", false, false, false},
        {"cvs_World", &ControlCapabilitiesTest::make<WorldCanvas>, "", false, false, false},
        {"pb_Loading", &ControlCapabilitiesTest::make<ProgressBar>, "", false, false, false},
        {"vsb_Bar", &ControlCapabilitiesTest::make<VScrollBar>, "", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearScreen();
        // Each case starts without a focus left over from the previous one, so a control that
        // ignores the click must end with "none".
        ui().focusHandler.reset();
        UIThing* control = (this->*c.build)(c.name, std::string(c.section) + "Position = 0, 0, 60, 40\n");
        // Built second, this button is the next stop after the control and the place where an
        // arrow goes that the control does not take.
        UIThing* after = build<Button>("btn_After", "Position = 100, 0, 60, 40\n");
        EXPECT_EQ(control->canFocus(), c.canFocus);
        EXPECT_EQ(control->takesArrowKeys(), c.takesArrowKeys);
        EXPECT_EQ(control->isButton(), c.isButton);
        EXPECT_FALSE(control->isGrouping()) << "every control is one focus stop of its own";
        EXPECT_EQ(FocusHandler::isFocusStop(*control), c.canFocus);

        pushClick(kScreenX + 5, kScreenY + 5);
        game->update();
        EXPECT_EQ(control->hasFocus(), c.canFocus) << "a click focuses what can take the focus";
        EXPECT_EQ(focusedName(), c.canFocus ? c.name : "none");
        // Without the focus there is nothing for the arrow to stay with or move on from, so the
        // key step applies to focusable controls only.
        if (!c.canFocus)
            continue;
        // For btn_Push the arrow moves the focus to btn_After; for lst_Items it stays where it is.
        pushKey(true, SDLK_DOWN);
        game->update();
        EXPECT_EQ(focusedName(), c.takesArrowKeys ? c.name : after->name)
            << "the arrows stay with a control that takes them and move on from any other";
    }
    clearScreen();
}

/// Plain containers, dialogs and the root only group controls: the focus
/// is never theirs and Tab walks through them; a list is a container that
/// is one control.
TEST_F(ControlCapabilitiesTest, GroupingsAreWalkedThroughAndNeverFocused)
{
    Container panel;
    DialogBox dialog;
    UISystem root(game, display);
    for (UIThing* grouping : std::initializer_list<UIThing*>{&panel, &dialog, &root}) {
        SCOPED_TRACE(grouping->getTypeName());
        EXPECT_TRUE(grouping->isGrouping());
        EXPECT_TRUE(FocusHandler::isGrouping(*grouping));
        EXPECT_FALSE(FocusHandler::isFocusStop(*grouping));
        EXPECT_FALSE(grouping->takesArrowKeys());
        EXPECT_FALSE(grouping->isButton());
        EXPECT_FALSE(ui().focusHandler.focus(grouping));
    }
    auto* list = build<List>("lst_Items", "Position = 0, 0, 60, 40\n");
    EXPECT_FALSE(FocusHandler::isGrouping(*list));
    EXPECT_TRUE(FocusHandler::isFocusStop(*list));

    place(panel, "panel", Rect{0, 100, 200, 100});
    auto* inPanel = build<Button>("btn_InPanel", "Position = 0, 0, 60, 40\n");
    // build puts the button directly on the screen, so it is taken off there before it becomes a
    // child of the panel. The panel follows the list on the screen, hence the expected order of
    // list, then button.
    screen.removeChild(inPanel);
    panel.addChild(inPanel);
    screen.addChild(&panel);
    EXPECT_EQ(FocusHandler::focusOrder(screen), (std::vector<UIThing*>{list, inPanel}))
        << "the list's own bar is not a stop, the panel's button is";
    // The panel is a local object and is detached before it goes out of scope.
    screen.removeChild(&panel);
}

} // namespace

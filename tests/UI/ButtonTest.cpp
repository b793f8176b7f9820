/*
 * Tests the button widgets by building small dialogs from ini text, feeding them mouse events and
 * reading the painted pixels back. A typical test builds its controls with shownDialog or only,
 * pushes events or sets fields, runs game->update() or frames() to process and paint, then checks
 * colours with bufferAt and the recorded events, actions or group selections. Two pieces of state
 * are shared between widgets: UIThing::hoveredWidget, and the radio button groups, which are found
 * by name and would carry over from one test to the next.
 */
#include "UI/Button.h"
#include "UI/HighlightButton.h"
#include "UI/IniBasedDialog.h"
#include "UI/RadioButton.h"
#include "UI/RadioButtonGroup.h"
#include "UI/RadioButtonGroupListener.h"
#include "UI/ToggleButton.h"

#include "DialogFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using testing_support::ActionTrace;
using testing_support::DialogFixture;
using testing_support::EventTrace;
using testing_support::logText;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// Records the notifications of a group in order. Entry i of ids and entry i of groups belong to
// the same event, so a repeated selection shows up as a repeated id.
class GroupTrace : public RadioButtonGroupListener {
public:
    void selectionChanged(const RadioButtonGroupEvent& event) override
    {
        ids.push_back(event.id);
        groups.push_back(event.group);
    }
    std::vector<int> ids;
    std::vector<RadioButtonGroup*> groups;
};

// Polls the condition about every 5 ms. It is tested before the clock, so one that already holds
// returns true without a delay, and one that comes true during the last pause still counts.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const Uint32 start = SDL_GetTicks();
    while (!condition()) {
        // The unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to
        // 0x10 it gives 32.
        if (static_cast<int>(SDL_GetTicks() - start) > timeoutMs)
            return false;
        SDL_Delay(5);
    }
    return true;
}

/// The dialog sits at (100, 50); a control at Position 10, 20, 60, 40 thus
/// covers (110, 70) to (169, 109) on the screen, with its centre at (140, 90).
const int kLeft = 110;
const int kTop = 70;
const int kCentreX = 140;
const int kCentreY = 90;
// The constants above hold only for controls with this position. A control at Position 110, 20
// starts at x = 210 on the screen and needs its own coordinates.
const char* const kAt = "Position = 10, 20, 60, 40\n";

class ButtonTest : public DialogFixture {
protected:
    /// A shown dialog at (100, 50, 400, 300) with the given controls.
    IniBasedDialog& shownDialog(const std::string& controls, const std::string& sections)
    {
        // The control sections follow the dialog's own section in one text, so each name listed in
        // controls needs a section of that name in sections.
        IniBasedDialog& dialog = dialogFrom(
            "[dlg_Test]\nPosition = 100, 50, 400, 300\nControls = " + controls + "\n" + sections,
            "dlg_Test");
        dialog.show();
        return dialog;
    }

    /// The only control of a dialog built from one section.
    template <class T>
    T* only(const std::string& section)
    {
        // The control is named "ctl", which is the name the expected traces show. T may be a base
        // class of the type in the section: the right-click test asks for a Button whatever the
        // Type line says.
        IniBasedDialog& dialog = shownDialog("ctl", "[ctl]\n" + std::string(kAt) + section);
        return control<T>(dialog, "ctl");
    }

    void TearDown() override
    {
        // Groups are kept by name and outlive their buttons, so without this the next test would
        // find the "Mode" group of this one, with its listeners.
        RadioButtonGroup::remove("Mode");
        DialogFixture::TearDown();
    }

    /// The colour of a centred 20 x 10 skin at the control's centre, after
    /// checking that it covers exactly its area.
    std::uint32_t centredSkin()
    {
        // When nothing is drawn this is kBlack and the checks below hold too, so a caller
        // expecting kBlack tests that no skin was painted.
        const std::uint32_t colour = bufferAt(kCentreX, kCentreY);
        // For the 20 x 10 skin this gives (130, 85), and the last pixel is (149, 94). The probes
        // just outside are at x = 129, x = 150 and y = 95.
        const int left = kCentreX - kSkinW / 2;
        const int top = kCentreY - kSkinH / 2;
        EXPECT_EQ(bufferAt(left, top), colour);
        EXPECT_EQ(bufferAt(left + kSkinW - 1, top + kSkinH - 1), colour);
        EXPECT_EQ(bufferAt(left - 1, top), kBlack);
        EXPECT_EQ(bufferAt(left + kSkinW, top + kSkinH - 1), kBlack);
        EXPECT_EQ(bufferAt(left, top + kSkinH), kBlack);
        return colour;
    }

    /// The colour of a 16 x 16 check skin at the control's top-left corner,
    /// after checking its extent.
    std::uint32_t checkImage()
    {
        // The skin covers (110, 70) to (125, 85), so the probes at x = 126 and y = 86 must be
        // black. An undrawn image would give kBlack here and pass as well.
        const std::uint32_t colour = bufferAt(kLeft, kTop);
        EXPECT_EQ(bufferAt(kLeft + kCheckSize - 1, kTop + kCheckSize - 1), colour);
        EXPECT_EQ(bufferAt(kLeft + kCheckSize, kTop), kBlack);
        EXPECT_EQ(bufferAt(kLeft, kTop + kCheckSize), kBlack);
        return colour;
    }
};

// The table fixes the order of choice: the down skin when pressed, then the over skin when
// hovered, then the focus skin when focused, then the up skin. A state whose skin is missing falls
// through to the next one that applies.
TEST_F(ButtonTest, TheFirstSkinThatAppliesIsDrawnCentred)
{
    const std::string allSkins = "UpTexture = skn_Up\nDownTexture = skn_Down\n"
                                 "FocusTexture = skn_Focus\nOverTexture = skn_Over\n";
    struct Case {
        const char* name;
        std::string skins;
        bool pressed, hovered, focused;
        std::uint32_t colour;
    };
    // Each skin has a colour of its own, so the colour tells which one was chosen: red for up,
    // green for down, blue for focus, yellow for over. An over skin alone is not used for an idle
    // button, which stays black.
    const Case cases[] = {
        {"idle", allSkins, false, false, false, kRed},
        {"focused", allSkins, false, false, true, kBlue},
        {"hovered and focused", allSkins, false, true, true, kYellow},
        {"pressed, hovered and focused", allSkins, true, true, true, kGreen},
        {"pressed alone", allSkins, true, false, false, kGreen},
        {"pressed without a down skin", "UpTexture = skn_Up\nOverTexture = skn_Over\n", true,
         true, false, kYellow},
        {"focused without a focus skin", "UpTexture = skn_Up\n", false, false, true, kRed},
        {"hovered with only an over skin", "OverTexture = skn_Over\n", false, true, false,
         kYellow},
        {"idle with only an over skin", "OverTexture = skn_Over\n", false, false, false, kBlack},
        {"no skins", "", true, true, true, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the dialog of the previous case out of the interface, so that just one button lies
        // at these coordinates.
        ui().children.clear();
        // The cases share one surface. Without the clearing, the skin of the previous case would
        // still be there when a case expects black.
        SDL_FillRect(display->surface(), nullptr, 0);
        IniBasedDialog& dialog = shownDialog("btn", "[btn]\nType = Button\n" +
                                                        std::string(kAt) + c.skins);
        Button* button = control<Button>(dialog, "btn");
        ASSERT_NE(button, nullptr);
        // The states are set directly instead of through mouse events, which allows combinations
        // such as pressed but not hovered.
        button->pressed = c.pressed;
        UIThing::hoveredWidget = c.hovered ? button : nullptr;
        if (c.focused)
            dialog.setFocus(button);
        game->update();
        EXPECT_EQ(centredSkin(), c.colour);
        // The pointer is shared by the widgets and would otherwise still name this case's button
        // when the next one starts.
        UIThing::hoveredWidget = nullptr;
    }
}

// Follows one press through leaving and coming back. Leaving clears pressed and returning does not
// restore it, yet the release over the button still makes a click, so a click cannot depend on the
// pressed field.
TEST_F(ButtonTest, PressingMovingOutAndBackAndReleasingClicksWithoutTheDownImage)
{
    IniBasedDialog& dialog =
        shownDialog("btn", "[btn]\nType = Button\n" + std::string(kAt) +
                               "UpTexture = skn_Up\nDownTexture = skn_Down\nOverTexture = skn_Over\n");
    Button* button = control<Button>(dialog, "btn");
    EventTrace trace;
    trace.listenTo(*button);
    ActionTrace actions;
    button->addActionListener(&actions);
    frames();
    EXPECT_EQ(centredSkin(), kRed);

    pushMotion(kCentreX, kCentreY);
    frames();
    EXPECT_EQ(centredSkin(), kYellow);
    pushButton(true, kCentreX, kCentreY);
    frames();
    EXPECT_TRUE(button->pressed);
    EXPECT_EQ(centredSkin(), kGreen);

    // (300, 300) is still inside the dialog, which reaches to (499, 349), but outside the button.
    pushMotion(300, 300);
    frames();
    EXPECT_FALSE(button->pressed) << "leaving clears pressed";
    EXPECT_EQ(centredSkin(), kRed);
    pushMotion(kCentreX, kCentreY);
    frames();
    EXPECT_FALSE(button->pressed);
    EXPECT_EQ(centredSkin(), kYellow) << "the down image is not shown again";

    // Nothing has been reported so far: the action comes with the release, not with the press.
    EXPECT_EQ(actions.str(), "");
    pushButton(false, kCentreX, kCentreY);
    frames();
    // The motion out of the button shows up as an exit without a move. The click is the last
    // entry, after the release that causes it.
    EXPECT_EQ(trace.str(), "entered:btn\nmoved:btn@140,90\npressed:btn@140,90\nexited:btn\n"
                           "entered:btn\nmoved:btn@140,90\nreleased:btn@140,90\n"
                           "clicked:btn@140,90\n");
    EXPECT_EQ(actions.str(), "action:btn#0\n");
    // The pointer is still over the button, so the over skin remains after the click.
    EXPECT_EQ(centredSkin(), kYellow);
}

// The right button still reaches the mouse listeners as a press and a release, but gives no click,
// action, sound, pressed state or change of the check.
TEST_F(ButtonTest, ARightClickOnAnyButtonDoesNothing)
{
    const char* const types[] = {"Button", "ToggleButton", "RadioButton", "HighlightButton"};
    for (const char* type : types) {
        SCOPED_TRACE(type);
        ui().children.clear();
        // Stops all channels, so that the click sound of the previous type's left click is not
        // taken for one caused by the right button.
        Mix_HaltChannel(-1);
        Button* button = only<Button>(std::string("Type = ") + type +
                                      "\nGroup = Mode\nSFX_MouseClick = snd_Click\n");
        ASSERT_NE(button, nullptr);
        EventTrace trace;
        button->addMouseListener(&trace);
        ActionTrace actions;
        button->addActionListener(&actions);
        // Button itself is not asked for a checked state; the two types that have one are found by
        // cast, and the others count as unchecked.
        const auto isChecked = [button] {
            if (auto* toggle = dynamic_cast<ToggleButton*>(button))
                return toggle->checked;
            if (auto* radio = dynamic_cast<RadioButton*>(button))
                return radio->checked;
            return false;
        };

        pushButton(true, kCentreX, kCentreY, SDL_BUTTON_RIGHT);
        pushButton(false, kCentreX, kCentreY, SDL_BUTTON_RIGHT);
        game->update();
        EXPECT_EQ(trace.str(), "pressed:ctl@140,90\nreleased:ctl@140,90\n");
        EXPECT_EQ(actions.str(), "");
        EXPECT_FALSE(sounding("snd_Click"));
        EXPECT_FALSE(isChecked());
        EXPECT_FALSE(button->pressed);

        // The same button then gets a left click. This shows that the silence above came from the
        // mouse button used and not from a control that was set up wrongly.
        pushClick(kCentreX, kCentreY);
        game->update();
        EXPECT_EQ(actions.str(), "action:ctl#0\n") << "a left click does act";
        EXPECT_TRUE(sounding("snd_Click"));
        EXPECT_EQ(isChecked(), std::string(type) == "ToggleButton" ||
                                   std::string(type) == "RadioButton");
    }
}

TEST_F(ButtonTest, TheTextIsCentredWithTheButtonsFontOrLoggedWithoutOne)
{
    IniBasedDialog& dialog = shownDialog(
        "btn_Text btn_NoFont",
        "[btn_Text]\nType = Button\n" + std::string(kAt) +
            "UpTexture = skn_Up\nText = !!\nFont = fnt_Button\n"
            "[btn_NoFont]\nType = Button\nPosition = 10, 100, 60, 40\nText = !!\n");
    game->update();
    // "!!" is 8 wide and 6 high: from (136, 87), ink in rows 1 to 4.
    const int x = kCentreX - kGlyphWidth;
    const int y = kCentreY - kFontHeight / 2;
    EXPECT_EQ(bufferAt(x, y + 1), kWhite);
    EXPECT_EQ(bufferAt(x + 2 * kGlyphWidth - 1, y + 4), kWhite);
    EXPECT_EQ(bufferAt(x - 1, y + 1), kRed);
    EXPECT_EQ(bufferAt(x + 2 * kGlyphWidth, y + 4), kRed);
    EXPECT_EQ(bufferAt(x, y), kRed) << "the font's transparent colour lets the skin show";
    EXPECT_EQ(bufferAt(x, y + 5), kRed);

    // Counts the message in the whole log so far, searching on from one character past each hit.
    // The log keeps its earlier lines, so the second count includes the first message.
    const auto noFontLines = [] {
        const std::string log = logText();
        int count = 0;
        for (std::size_t at = log.find("Error: btn_NoFont has no font\n"); at != std::string::npos;
             at = log.find("Error: btn_NoFont has no font\n", at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ(noFontLines(), 1);
    // A button that is not dirty is not painted again, so the second message needs this call.
    control<Button>(dialog, "btn_NoFont")->setDirty(true);
    game->update();
    EXPECT_EQ(noFontLines(), 2) << "logged at every repaint";
    EXPECT_EQ(bufferAt(kCentreX, 130), kBlack);
}

TEST_F(ButtonTest, AnAnimatedSkinRepaintsTheButtonAtEveryFrameChange)
{
    Button* button = only<Button>("Type = Button\nUpTexture = skn_Blink\n");
    game->update();
    EXPECT_EQ(centredSkin(), kRed);
    EXPECT_FALSE(button->isDirty());
    // Moves the fixture's clock on instead of waiting, far enough for skn_Blink to change its
    // frame.
    now += 100;
    game->update();
    // An update paints first and runs the timers afterwards, so a new frame marks the button dirty
    // in one update and reaches the screen in the next.
    EXPECT_TRUE(button->isDirty()) << "the frame timer ran after this frame's drawing";
    game->update();
    EXPECT_EQ(centredSkin(), kGreen);

    button->setUpSkin("skn_Up");
    game->update();
    // The same step changed the frame before. If the button were still attached to skn_Blink, this
    // update would leave it dirty.
    now += 100;
    game->update();
    EXPECT_FALSE(button->isDirty()) << "the button no longer listens to the old skin";
}

// The value is compared as text. "01" and "1.0" would pass a conversion to a number and "true" a
// conversion to a boolean, and each of them leaves the button unchecked.
TEST_F(ButtonTest, ToggleButtonsAreCheckedOnlyByExactlyOne)
{
    struct Case {
        const char* value;
        bool checked;
    };
    const Case cases[] = {{"1", true},   {"true", false}, {"2", false}, {"01", false},
                          {"1.0", false}, {"yes", false}, {"0", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Each round adds two more dialogs at the same place. That does no harm here, because the
        // test reads just the fields and neither clicks nor looks at pixels.
        ToggleButton* toggle =
            only<ToggleButton>(std::string("Type = ToggleButton\nChecked = ") + c.value + "\n");
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->checked, c.checked);
        RadioButton* radio =
            only<RadioButton>(std::string("Type = RadioButton\nChecked = ") + c.value + "\n");
        ASSERT_NE(radio, nullptr);
        EXPECT_EQ(radio->checked, c.checked);
    }
}

// The check image follows checked until the toggle is disabled, when the disabled image replaces
// it. A click on a disabled toggle changes no state but still reaches the action listeners, so a
// listener cannot take an action as proof of a flip.
TEST_F(ButtonTest, AToggleShowsItsStateAndAClickFlipsItUnlessDisabled)
{
    ToggleButton* toggle = only<ToggleButton>(
        "Type = ToggleButton\nCheckedTexture = skn_Checked\nUncheckedTexture = skn_Unchecked\n"
        "DisabledTexture = skn_Disabled\nUpTexture = skn_Up\nText = !!\n");
    ASSERT_NE(toggle, nullptr);
    ActionTrace actions;
    toggle->addActionListener(&actions);
    game->update();
    EXPECT_EQ(checkImage(), kGrey);
    // The section names an up skin and a text but no font. The black centre shows that neither is
    // drawn, and the clean log that the text was not even attempted.
    EXPECT_EQ(bufferAt(kCentreX, kCentreY), kBlack) << "no button skin, no text";
    EXPECT_EQ(logText().find("has no font"), std::string::npos);

    pushClick(kCentreX, kCentreY);
    frames();
    EXPECT_TRUE(toggle->checked);
    EXPECT_EQ(checkImage(), kCyan);
    pushClick(kCentreX, kCentreY);
    frames();
    EXPECT_FALSE(toggle->checked);
    EXPECT_EQ(checkImage(), kGrey);

    toggle->enabled = false;
    // enabled is a plain field and is set here without a repaint request, so the test marks the
    // toggle dirty itself.
    toggle->setDirty(true);
    pushClick(kCentreX, kCentreY);
    frames();
    EXPECT_FALSE(toggle->checked) << "a disabled toggle keeps its state";
    EXPECT_EQ(checkImage(), kBrown);
    // Two actions come from the clicks that flipped the toggle and the third from the click while
    // it was disabled.
    EXPECT_EQ(actions.str(), "action:ctl#0\naction:ctl#0\naction:ctl#0\n")
        << "but still reports the click";

    // Unlike a click, setChecked changes a disabled toggle, and it asks for the repaint itself.
    toggle->setChecked(true);
    EXPECT_TRUE(toggle->checked) << "game code sets it whether enabled or not";
    EXPECT_TRUE(toggle->isDirty());
}

// A partner is looked up by id among the children of the same container, which is why the toggles
// are put into a box. With a partner, a toggle can be unchecked only by checking the other one.
TEST_F(ButtonTest, TogglesHaveNoPartnerUnlessOneIsNamed)
{
    IniSection empty;
    ToggleButton first(empty, uiContext()), second(empty, uiContext()), third(empty, uiContext());
    Container box;
    box.addChild(&first);
    box.addChild(&second);
    box.addChild(&third);
    EXPECT_EQ(first.id, -1);
    first.setChecked(true);
    second.setChecked(true);
    // If the shared id -1 made the toggles partners, this call would be refused and the earlier
    // check of second would have unchecked first.
    first.setChecked(false);
    EXPECT_FALSE(first.checked) << "widgets of id -1 are not each other's partners";
    EXPECT_TRUE(second.checked);

    first.id = 1;
    second.id = 2;
    third.id = 3;
    // Only first names a partner. Checking it then clears second, whose id is 2, while nothing has
    // been set on second itself.
    first.partnerId = 2;
    first.setChecked(true);
    EXPECT_TRUE(first.checked);
    EXPECT_FALSE(second.checked) << "checking one unchecks its partner";
    first.setChecked(false);
    EXPECT_TRUE(first.checked) << "a toggle with a partner is not unchecked directly";
    // No child has the id 9, so the toggle behaves again as one without a partner and can be
    // unchecked.
    first.partnerId = 9;
    first.setChecked(false);
    EXPECT_FALSE(first.checked) << "a partner id naming no sibling is no partner";
}

// The three buttons start at x = 110, 210 and 310 on the screen and are 60 wide, so the clicks at
// 240 and 340 hit the centres of the second and the third.
TEST_F(ButtonTest, ClickingTheSecondOfThreeRadioButtonsChecksOnlyItAndTellsTheGroup)
{
    const std::string skins = "CheckedTexture = skn_Checked\nUncheckedTexture = skn_Unchecked\n"
                              "DisabledTexture = skn_Disabled\nGroup = Mode\n";
    IniBasedDialog& dialog = shownDialog(
        "rb_One rb_Two rb_Three",
        "[rb_One]\nType = RadioButton\nId = 1\nChecked = 1\n" + std::string(kAt) + skins +
            "[rb_Two]\nType = RadioButton\nId = 2\nPosition = 110, 20, 60, 40\n" + skins +
            "[rb_Three]\nType = RadioButton\nId = 3\nPosition = 210, 20, 60, 40\n" + skins);
    RadioButton* buttons[] = {control<RadioButton>(dialog, "rb_One"),
                              control<RadioButton>(dialog, "rb_Two"),
                              control<RadioButton>(dialog, "rb_Three")};
    RadioButtonGroup* mode = RadioButtonGroup::get("Mode");
    // Buttons join the group while the dialog is built, in the order of the Controls line.
    EXPECT_EQ(mode->buttons, std::vector<RadioButton*>(std::begin(buttons), std::end(buttons)));
    EXPECT_EQ(RadioButtonGroup::get("mode")->buttons.size(), 0u) << "names are case-sensitive";
    // Asking for "mode" has just created an empty group of that name, which TearDown would not
    // remove.
    RadioButtonGroup::remove("mode");
    EXPECT_EQ(mode->selectedId(), 1);
    GroupTrace listener;
    mode->addListener(&listener);
    ActionTrace actions;
    for (RadioButton* button : buttons)
        button->addActionListener(&actions);

    pushClick(240, 90);
    frames();
    EXPECT_FALSE(buttons[0]->checked);
    EXPECT_TRUE(buttons[1]->checked);
    EXPECT_FALSE(buttons[2]->checked);
    // One selection gives one event with the id of the newly checked button. The button that was
    // unchecked causes no event of its own.
    EXPECT_EQ(listener.ids, std::vector<int>{2});
    EXPECT_EQ(listener.groups, std::vector<RadioButtonGroup*>{mode});
    EXPECT_EQ(mode->selectedId(), 2);
    EXPECT_EQ(checkImage(), kGrey);
    EXPECT_EQ(bufferAt(210, 70), kCyan);
    EXPECT_EQ(bufferAt(310, 70), kGrey);

    pushClick(240, 90);
    game->update();
    EXPECT_EQ(listener.ids, (std::vector<int>{2, 2})) << "selecting it again notifies again";

    buttons[2]->enabled = false;
    // The disabled button reports its action but does not reach the group, so the selection and
    // the listener's two entries stay as they were.
    pushClick(340, 90);
    frames();
    EXPECT_FALSE(buttons[2]->checked);
    EXPECT_TRUE(buttons[1]->checked);
    EXPECT_EQ(listener.ids.size(), 2u);
    EXPECT_EQ(bufferAt(310, 70), kBrown);
    EXPECT_EQ(actions.str(), "action:rb_Two#2\naction:rb_Two#2\naction:rb_Three#3\n");

    // Clears the fields without going through the group. The result of -1 shows that selectedId
    // looks at the buttons and does not remember the last selection.
    for (RadioButton* button : buttons)
        button->checked = false;
    EXPECT_EQ(mode->selectedId(), -1);
}

// Without a Group line the group pointer is null and a click must work without one. A second click
// leaves the button checked, unlike a toggle, which would flip back.
TEST_F(ButtonTest, ARadioButtonWithoutAGroupJustBecomesChecked)
{
    RadioButton* radio = only<RadioButton>("Type = RadioButton\nCheckedTexture = skn_Checked\n");
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->group, nullptr);
    game->update();
    EXPECT_EQ(bufferAt(kLeft, kTop), kBlack) << "no unchecked image";
    pushClick(kCentreX, kCentreY);
    frames();
    EXPECT_TRUE(radio->checked);
    EXPECT_EQ(checkImage(), kCyan);
    pushClick(kCentreX, kCentreY);
    game->update();
    EXPECT_TRUE(radio->checked) << "a radio button is not unchecked by a click";
}

// Two dialogs built from one document put their buttons into the same group. The group must drop a
// button that is destroyed, and a button must forget a group that is removed, so either can go
// first.
TEST_F(ButtonTest, GroupsAreSharedAcrossDialogsAndOutliveTheirButtons)
{
    const std::string text = "[dlg_A]\nControls = rb_A\n[dlg_B]\nControls = rb_B\n"
                             "[rb_A]\nType = RadioButton\nGroup = Mode\nId = 1\n"
                             "[rb_B]\nType = RadioButton\nGroup = Mode\nId = 2\n";
    writeFile(kDefinitions, text);
    // Declared before the dialogs, which are given its address, so that it is destroyed after
    // them.
    IniFile document(kDefinitions);
    auto first = std::make_unique<IniBasedDialog>(&document, "dlg_A", uiContext());
    auto second = std::make_unique<IniBasedDialog>(&document, "dlg_B", uiContext());
    RadioButtonGroup* mode = RadioButtonGroup::get("Mode");
    ASSERT_EQ(mode->buttons.size(), 2u);

    first.reset();
    ASSERT_EQ(mode->buttons.size(), 1u) << "a destroyed button leaves its group";
    auto* remaining = control<RadioButton>(*second, "rb_B");
    mode->select(remaining);
    EXPECT_EQ(mode->selectedId(), 2);

    // The owning dialog removes the group before its buttons go.
    RadioButtonGroup::remove("Mode");
    // Removing the group clears this pointer in the button that is left, which can then be
    // destroyed without reaching for the old group.
    EXPECT_EQ(remaining->group, nullptr);
    second.reset();
    // get() makes a group when the name is unknown, so this leaves an empty "Mode" behind for
    // TearDown to remove.
    EXPECT_EQ(RadioButtonGroup::get("Mode")->buttons.size(), 0u) << "a new, empty group";
}

// The image is loaded at the first draw even when the button is not hovered, is stretched to the
// button's 60 x 40 and is kept until the button goes. The up skin and the text in the section are
// not drawn.
TEST_F(ButtonTest, AHighlightIsStretchedOverTheButtonOnlyWhileItIsHovered)
{
    auto* button = only<HighlightButton>(std::string("Type = HighlightButton\nHighlight = ") +
                                         kHighlightImage + "\nUpTexture = skn_Up\nText = !!\n");
    ASSERT_NE(button, nullptr);
    game->update();
    EXPECT_NE(button->highlightTexture, HighlightButton::kNotPrepared) << "prepared on first draw";
    const int texture = button->highlightTexture;
    EXPECT_EQ(display->textureSize(texture).width, 60);
    EXPECT_EQ(display->textureSize(texture).height, 40);
    EXPECT_EQ(bufferAt(kCentreX, kCentreY), kBlack) << "nothing while not hovered";

    pushMotion(kCentreX, kCentreY);
    frames();
    // Samples one pixel in from two opposite corners, (111, 71) and (168, 108), and the centre: a
    // highlight drawn at its own size or merely centred would miss one of them.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {kLeft + 1, kTop + 1}, {kLeft + 58, kTop + 38}, {kCentreX, kCentreY}})
        EXPECT_EQ(bufferAt(x, y), kOrange) << x << "," << y;
    // (170, 90) is the first column to the right of the button and (130, 110) the first row below
    // it.
    EXPECT_EQ(bufferAt(kLeft + 60, kTop + 20), kBlack);
    EXPECT_EQ(bufferAt(kLeft + 20, kTop + 40), kBlack);

    pushMotion(400, 300);
    frames();
    EXPECT_EQ(bufferAt(kCentreX, kCentreY), kBlack);
    EXPECT_EQ(button->highlightTexture, texture) << "prepared once";

    // Destroys the dialog and its button. The texture number was copied to a local above because
    // the button cannot be asked after this.
    dialogs.clear();
    EXPECT_FALSE(display->hasTexture(texture)) << "released with the button";
}

// A failed load leaves the texture at kNotPrepared, the same value as before the first draw, so
// the next repaint tries again and a file that turns up later is used.
TEST_F(ButtonTest, AHighlightThatCannotBeLoadedIsTriedAgainAtTheNextRepaint)
{
    auto* button = only<HighlightButton>("Type = HighlightButton\nHighlight = late.png\n");
    // The highlight is drawn only over the hovered button, so without this the black and the
    // orange below would prove nothing about loading.
    UIThing::hoveredWidget = button;
    game->update();
    EXPECT_EQ(button->highlightTexture, HighlightButton::kNotPrepared);
    EXPECT_EQ(bufferAt(kCentreX, kCentreY), kBlack);

    writeFile("late.png", solidImage(4, 4, kOrange));
    // A file that appears does not cause a repaint, and loading is tried only while painting.
    button->setDirty(true);
    game->update();
    EXPECT_NE(button->highlightTexture, HighlightButton::kNotPrepared);
    EXPECT_EQ(bufferAt(kCentreX, kCentreY), kOrange);
}

TEST_F(ButtonTest, ALinkIsOpenedAfterTheActionListenersAsOneArgument)
{
    // A stand-in desktop handler that writes its arguments; it is found only
    // through the PATH that the action listener sets up.
    std::filesystem::create_directories("bin");
    // This directory stays empty. While PATH names it, no handler can be found, so a link opened
    // before the listeners ran would leave no output.
    std::filesystem::create_directories("nobin");
    // Writes the number of arguments, each argument in brackets and then "end", which tells a
    // reader that the output is complete.
    writeFile("bin/xdg-open", "#!/bin/sh\n"
                              "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; "
                              "done; echo end; } > handler.out\n");
    std::filesystem::permissions("bin/xdg-open", std::filesystem::perms::owner_all);
    const std::string here = std::filesystem::current_path().string();
    // Copied into a string at once, since the text getenv points to may not survive the setenv
    // below.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (here + "/nobin").c_str(), 1);

    // Holds spaces, a semicolon, both kinds of quotes and two forms of command substitution. A
    // shell would split or expand these, so the text arrives unchanged only when it is passed
    // directly as one argument.
    const std::string link = "http://example.org/a b; rm -rf x 'q' \"d\" $(boom) `t`";
    Button* button = only<Button>("Type = Button\nLink = " + link + "\n");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->link, link);
    ActionTrace actions;
    // Runs inside the action notification and makes the handler available. The link can therefore
    // be opened only if that happens after the listeners.
    actions.then = [&](const ActionEvent&) { setenv("PATH", (here + "/bin").c_str(), 1); };
    button->addActionListener(&actions);

    pushClick(kCentreX, kCentreY);
    game->update();
    // PATH belongs to the whole process, so it is put back before the first ASSERT that could
    // leave the test early.
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(actions.str(), "action:ctl#0\n");
    // The handler is a separate process that may still be running when update() returns, so the
    // test waits for its end mark before comparing.
    ASSERT_TRUE(waitUntil([] { return readFile("handler.out").find("end\n") != std::string::npos; }));
    EXPECT_EQ(readFile("handler.out"), "1\n[" + link + "]\nend\n");
}

} // namespace

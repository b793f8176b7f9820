/*
 * Builds dialogs from small INI texts and checks which controls, default values, listeners and
 * owners result, then runs those dialogs frame by frame with synthetic clicks and key presses.
 * Each test writes its definitions to a file, constructs an IniBasedDialog over it and inspects
 * the children, or hands the dialog to runDialogScreen with a FrameScript. A script runs at the
 * end of a frame, so input it queues takes effect in the next one, and the expected frame counts
 * rest on that. Helpers registered for a type name are state shared by all dialogs, which is why
 * TearDown withdraws them by name before the next test builds anything.
 */
#include "UI/Button.h"
#include "UI/Canvas.h"
#include "UI/DialogBox.h"
#include "UI/DropDownList.h"
#include "UI/HSlider.h"
#include "UI/HighlightButton.h"
#include "UI/IniBasedDialog.h"
#include "UI/IniDialogHelper.h"
#include "UI/Label.h"
#include "UI/List.h"
#include "UI/ProgressBar.h"
#include "UI/RadioButton.h"
#include "UI/RadioButtonGroup.h"
#include "UI/SkinCanvas.h"
#include "UI/TextArea.h"
#include "UI/TextBox.h"
#include "UI/ToggleButton.h"
#include "UI/VScrollBar.h"
#include "UI/WorldCanvas.h"

#include "DialogFixture.h"
#include "DialogRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::ActionTrace;
using testing_support::DialogFixture;
using testing_support::EventTrace;
using testing_support::FrameScript;
using testing_support::logText;
using testing_support::writeFile;

namespace {

/// A widget made by a registered helper; it keeps what the helper saw and
/// counts how many of its kind are alive.
class HelperWidget : public UIThing {
public:
    HelperWidget(const std::string& type, const std::string& extra) : type(type), extra(extra)
    {
        // Paired with the decrement in the destructor, so the counter equals the number of widgets
        // constructed and not yet deleted.
        ++alive;
    }
    ~HelperWidget() override { --alive; }
    void draw(Display&) override {}

    std::string type;
    std::string extra;
    // Shared by all tests in the process and never reset. A test that expects exact numbers relies
    // on earlier tests having had their widgets deleted along with their dialogs.
    static int alive;
};

int HelperWidget::alive = 0;

// Stands in for game code that supplies its own control classes. The registry works with the
// address of the helper, so a helper that is a local of a test must stay in place while dialogs
// are being built.
class RecordingHelper : public IniDialogHelper {
public:
    UIThing* create(const std::string& typeName, IniSection& section,
                    const UIContext& context) override
    {
        // Recorded before the early return below, so a call that yields no widget still shows up
        // in calls.
        calls.push_back(typeName);
        contexts.push_back(context);
        if (returnNothing)
            return nullptr;
        // The widget is handed over as a raw pointer and the helper keeps no copy: the dialog that
        // asked for it becomes its owner and deletes it.
        auto* widget = new HelperWidget(typeName, section.value("Extra"));
        // Having the helper read the common properties marks the widget as read, and the dialog
        // then leaves it alone. The id is set after the reading, because the section's own Id
        // would otherwise overwrite 77.
        if (readsOwnProperties) {
            widget->readProperties(section);
            widget->id = 77;
        }
        return widget;
    }

    std::vector<std::string> calls;
    /// The context handed in with each call.
    std::vector<UIContext> contexts;
    // Makes create answer null, which the dialog takes as "no control" and does not replace with a
    // built-in class.
    bool returnNothing = false;
    bool readsOwnProperties = false;
};

/// A dialog that ends its own loop once it has seen enough frames.
class CountingDialog : public DialogBox {
public:
    // Counts the question before comparing. With stopAt = 20 the answers to questions 1 to 19 are
    // true and the 20th is false, so asked ends at 20; with the initial stopAt of 0 the first
    // question already stops the loop.
    bool continueModal() override { return ++asked < stopAt; }
    int asked = 0;
    int stopAt = 0;
};

// Names in child order, which for a freshly built dialog is the order of its Controls list.
// Controls that were not built leave no gap.
std::vector<std::string> childNames(const Container& container)
{
    std::vector<std::string> names;
    for (const UIThing* child : container.children)
        names.push_back(child->name);
    return names;
}

class DialogTest : public DialogFixture {
protected:
    /// The standard modal dialog at (100, 100, 300, 200) with the given
    /// controls; their sections follow in sections.
    IniBasedDialog& modalDialog(const std::string& controls, const std::string& sections)
    {
        // Control positions are relative to the dialog, so a control at 10, 10, 80, 30 covers x
        // 110 to 189 and y 110 to 139 on the screen. The clicks at (150, 125) in the tests below
        // hit the middle of it.
        return dialogFrom("[dlg_Test]\nPosition = 100, 100, 300, 200\nControls = " + controls +
                              "\n" + sections,
                          "dlg_Test");
    }

    void TearDown() override
    {
        // A null helper withdraws the registration, after which the name means the built-in class
        // again, or nothing for cus_Thing. These are the two names the tests register; a test that
        // uses another name has to be matched by a line here.
        registerDialogHelper("Button", nullptr);
        registerDialogHelper("cus_Thing", nullptr);
        DialogFixture::TearDown();
    }
};

TEST_F(DialogTest, TheDialogKeysAndTheirDefaults)
{
    // Position mixes commas, a tab and runs of spaces on purpose, as all of them separate numbers.
    // Id and SFX_MouseClick are present to show that a dialog skips them in its own section,
    // although controls read both.
    const std::string text = "[dlg_Full]\n"
                             "Background = skn_Background\n"
                             "Title = Options\n"
                             "Position = 40,\t30 200  150\n"
                             "Font = fnt_Button\n"
                             "BackgroundColor = 10, 20 30\n"
                             "Mouse = mouse_Dialog\n"
                             "Id = 5\n"
                             "SFX_MouseClick = snd_Click\n"
                             "[dlg_Partial]\n"
                             "Position = 1, 2, 3\n"
                             "BackgroundColor = 7\n"
                             "[dlg_Empty]\n";
    // Every dialogFrom call writes the file again and opens a document of its own. The reference
    // stays valid while more dialogs are added, because the fixture's vector holds pointers and
    // only those move when it grows.
    IniBasedDialog& full = dialogFrom(text, "dlg_Full");
    EXPECT_TRUE(documents.back()->loaded) << "the dialog loads its document";
    EXPECT_EQ(full.name, "dlg_Full");
    EXPECT_EQ(full.sectionName, "dlg_Full");
    EXPECT_EQ(full.getTypeName(), "DialogBox");
    EXPECT_EQ(full.background.itemId, assets->getSkin("skn_Background").itemId);
    EXPECT_TRUE(full.background.isSet());
    EXPECT_EQ(full.getText(), "Options");
    EXPECT_EQ(full.rect.x, 40);
    EXPECT_EQ(full.rect.y, 30);
    EXPECT_EQ(full.rect.w, 200);
    EXPECT_EQ(full.rect.h, 150);
    EXPECT_EQ(full.fontName, "fnt_Button");
    EXPECT_EQ(full.font.itemId, assets->getFont("fnt_Button").itemId);
    EXPECT_EQ(full.backgroundColor.r, 10);
    EXPECT_EQ(full.backgroundColor.g, 20);
    EXPECT_EQ(full.backgroundColor.b, 30);
    EXPECT_EQ(full.backgroundColor.a, 255);
    EXPECT_TRUE(full.cursor.isSet());
    EXPECT_EQ(full.id, -1) << "a dialog's own Id is not read";
    EXPECT_FALSE(full.sounds[UIThing::ClickSound].isSet()) << "nor are its sounds";
    EXPECT_TRUE(full.keyShortcuts);
    EXPECT_EQ(full.defaultButton, nullptr);
    EXPECT_EQ(full.cancelButton, nullptr);
    EXPECT_FALSE(full.running);

    IniBasedDialog& partial = dialogFrom(text, "dlg_Partial");
    // Three numbers are too few for a Position, and the whole key is dropped: x is not set to 1
    // but keeps the -1 it started with.
    EXPECT_EQ(partial.rect.x, -1);
    EXPECT_EQ(partial.rect.h, -1);
    // A colour, unlike a position, is accepted in part. The single 7 becomes red, the absent green
    // and blue count as 0, and alpha is 255 because the key was there.
    EXPECT_EQ(partial.backgroundColor.r, 7);
    EXPECT_EQ(partial.backgroundColor.g, 0);
    EXPECT_EQ(partial.backgroundColor.b, 0);
    EXPECT_EQ(partial.backgroundColor.a, 255);

    // The log is compared before the dialog over Missing.ini is made, so the check covers an empty
    // section, an unknown section and a null document, but says nothing about what opening an
    // absent file logs.
    const std::string logBefore = logText();
    IniBasedDialog& empty = dialogFrom(text, "dlg_Empty");
    IniBasedDialog& unknown = dialogFrom(text, "dlg_Nowhere");
    dialogs.push_back(std::make_unique<IniBasedDialog>(nullptr, "dlg_NoDocument", uiContext()));
    IniBasedDialog& noDocument = *dialogs.back();
    EXPECT_EQ(logText(), logBefore) << "the dialog logs nothing for missing definitions";
    documents.push_back(std::make_unique<IniFile>("Missing.ini"));
    dialogs.push_back(std::make_unique<IniBasedDialog>(documents.back().get(), "dlg_Any", uiContext()));
    IniBasedDialog& missingFile = *dialogs.back();
    // Four different ways of having no definition must end in the same state: an empty section, an
    // unknown section, an absent file and no document at all.
    for (IniBasedDialog* dialog : {&empty, &unknown, &missingFile, &noDocument}) {
        SCOPED_TRACE(dialog->name);
        EXPECT_EQ(dialog->name, dialog->sectionName);
        EXPECT_EQ(dialog->rect.x, -1);
        EXPECT_EQ(dialog->rect.y, -1);
        EXPECT_EQ(dialog->rect.w, -1);
        EXPECT_EQ(dialog->rect.h, -1);
        EXPECT_FALSE(dialog->background.isSet());
        EXPECT_EQ(dialog->getText(), "");
        EXPECT_EQ(dialog->fontName, "");
        EXPECT_FALSE(dialog->font.isSet());
        // Alpha tells whether a background colour was given: 0 here without the key, 255 above as
        // soon as it holds even one number.
        EXPECT_EQ(dialog->backgroundColor.a, 0);
        EXPECT_FALSE(dialog->cursor.isSet());
        EXPECT_EQ(dialog->id, -1);
        EXPECT_TRUE(dialog->children.empty());
        EXPECT_TRUE(dialog->controlsByName.empty());
    }
}

TEST_F(DialogTest, ControlsOverSeveralLinesBuildTheSameControlsAsOneLine)
{
    const std::string controls = "[btn_A]\nType = Button\n[tgl_B]\nType = ToggleButton\n"
                                 "[btn_C]\nType = HighlightButton\n[btn_D]\nType = Button\n";
    IniBasedDialog& oneLine =
        dialogFrom("[dlg]\nControls = btn_A, tgl_B btn_C,btn_D\n" + controls, "dlg", "One.ini");
    // The pre block lets the value run over several lines. Inside it line ends, tabs, a blank line
    // and a space before a comma all act as separators, and none of them may yield an empty name.
    IniBasedDialog& severalLines =
        dialogFrom("[dlg]\nControls = <pre>\n  btn_A,\n\ttgl_B ,  btn_C\n\n btn_D\n</pre>\n" +
                       controls,
                   "dlg", "Several.ini");
    const std::vector<std::string> expected = {"btn_A", "tgl_B", "btn_C", "btn_D"};
    EXPECT_EQ(childNames(oneLine), expected);
    EXPECT_EQ(childNames(severalLines), expected);
    // Counts the owned controls too, since an extra one built from a stray separator would have to
    // be owned even if it never became a child.
    EXPECT_EQ(severalLines.ownedControls.size(), 4u);
    EXPECT_NE(control<ToggleButton>(severalLines, "tgl_B"), nullptr);
}

TEST_F(DialogTest, AControlListedTwiceIsBuiltTwiceAndTheLaterOneIsFoundByName)
{
    // lbl_Nothing has no section and is skipped, which leaves two children out of three listed
    // names. Both are built from the same section, so they share the name and the Id 4.
    IniBasedDialog& dialog =
        modalDialog("btn_Twice lbl_Nothing btn_Twice", "[btn_Twice]\nType = Button\nId = 4\n");
    ASSERT_EQ(dialog.children.size(), 2u);
    EXPECT_NE(dialog.children[0], dialog.children[1]);
    EXPECT_EQ(dialog.ownedControls, dialog.children);
    ASSERT_EQ(dialog.controlsByName.size(), 1u);
    // The two lookups differ on duplicates: the map entry is overwritten by each later control,
    // while the searches by name and by id walk the children from the front and stop at the first
    // match.
    EXPECT_EQ(dialog.controlsByName["btn_Twice"], dialog.children[1]);
    EXPECT_EQ(dialog.findChildByName("btn_Twice"), dialog.children[0]);
    EXPECT_EQ(dialog.findChildById(4), dialog.children[0]);
}

TEST_F(DialogTest, GameCodeFindsAControlByNameAndClassAndHearsOfMissingRequiredOnes)
{
    IniBasedDialog& dialog = dialogFrom("[dlg_Find]\nControls = btn_Here, lbl_Here\n"
                                        "[btn_Here]\nType = Button\n[lbl_Here]\nType = Label\n",
                                        "dlg_Find");
    UIThing* button = dialog.controlsByName["btn_Here"];
    // Takes the button out of the children but not out of controlsByName, so the lookups below can
    // succeed only through the map.
    dialog.removeChild(button);
    using Presence = IniBasedDialog::Presence;
    struct Case {
        const char* name;
        Presence presence;
        bool found;
        const char* logged;
    };
    // lbl_Here exists but is a Label, and asking for it as a Button counts as missing, with the
    // same message as for a name that was never defined. Optional changes only the logging; the
    // result is null either way.
    const Case cases[] = {
        {"btn_Here", Presence::Required, true, nullptr},
        {"lbl_Here", Presence::Required, false, "Error: dlg_Find - no button lbl_Here\n"},
        {"btn_Gone", Presence::Required, false, "Error: dlg_Find - no button btn_Gone\n"},
        {"btn_Gone", Presence::Optional, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = logText();
        Button* found = dialog.control<Button>(c.name, c.presence, "button");
        EXPECT_EQ(found != nullptr, c.found);
        // Only the text added by this lookup is examined. Otherwise the error of an earlier case
        // would satisfy, or spoil, the check of a later one.
        const std::string added = logText().substr(before.size());
        if (c.logged)
            EXPECT_NE(added.find(c.logged), std::string::npos) << added;
        else
            EXPECT_EQ(added.find("Error"), std::string::npos) << added;
    }
    EXPECT_EQ(dialog.control<Button>("btn_Here"), button) << "also a control taken off the dialog";
    dialog.addChild(button);
}

TEST_F(DialogTest, TheBuiltInTypesBuildTheirClassesAndAnyOtherTypeBuildsNothing)
{
    struct Case {
        const char* type;
        bool built;
        bool (*isExpectedClass)(UIThing*);
    };
    // A cast to Button also succeeds for the classes derived from it, so each of them has to be
    // ruled out to prove that a plain Button was built.
    const auto isButton = [](UIThing* w) {
        return dynamic_cast<Button*>(w) && !dynamic_cast<ToggleButton*>(w) &&
               !dynamic_cast<RadioButton*>(w) && !dynamic_cast<HighlightButton*>(w);
    };
    const auto isToggle = [](UIThing* w) { return dynamic_cast<ToggleButton*>(w) != nullptr; };
    const auto isRadio = [](UIThing* w) { return dynamic_cast<RadioButton*>(w) != nullptr; };
    const auto isHighlight = [](UIThing* w) {
        return dynamic_cast<HighlightButton*>(w) != nullptr;
    };
    // Type names are matched exactly, including case: "button" and "BUTTON" build nothing. Those
    // rows carry a null check function, which is never called because the loop moves on before
    // reaching it.
    const Case cases[] = {
        {"Button", true, isButton},
        {"DefaultButton", true, isButton},
        {"CancelButton", true, isButton},
        {"HighlightButton", true, isHighlight},
        {"ToggleButton", true, isToggle},
        {"RadioButton", true, isRadio},
        {"button", false, nullptr},
        {"BUTTON", false, nullptr},
        {"Thing", false, nullptr},
        {"", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        IniBasedDialog& dialog = modalDialog(
            "ctl_One ctl_NoSection",
            std::string("[ctl_One]\nType = ") + c.type + "\nPosition = 1, 2, 3, 4\nText = Go\n");
        if (!c.built) {
            EXPECT_TRUE(dialog.children.empty());
            // Looks at the owned controls as well, to catch an object that was created and then
            // merely not added as a child.
            EXPECT_TRUE(dialog.ownedControls.empty());
            continue;
        }
        ASSERT_EQ(dialog.children.size(), 1u) << "a name without a section builds nothing";
        UIThing* built = dialog.children[0];
        EXPECT_TRUE(c.isExpectedClass(built));
        // All six types report "Button" here, so the type name cannot tell them apart and the
        // class has to be checked by casting, as above.
        EXPECT_EQ(built->getTypeName(), "Button");
        EXPECT_EQ(built->name, "ctl_One");
        EXPECT_EQ(built->parent, &dialog);
        EXPECT_TRUE(built->propertiesRead);
        EXPECT_EQ(built->rect.w, 3);
        EXPECT_EQ(built->id, 0) << "the Id replaces the one a default or cancel button gets";
        EXPECT_EQ(built->getText(), "Go");
    }
}

TEST_F(DialogTest, EveryOtherBuiltInTypeBuildsItsControlWithTheKeysTheFactoryReads)
{
    // One control per remaining type, each with the keys particular to its class. Reading a value
    // back through the typed pointer shows both that the right class was built and that its key
    // was passed on.
    IniBasedDialog& dialog = modalDialog(
        "lbl_Title cvs_Plain cvs_Skin cvs_World lst_Items ddl_Choice vsb_Bar hs_Volume "
        "pb_Progress txa_Rules txb_Name",
        "[lbl_Title]\nType = Label\nHJust = Right\nVJust = Middle\n"
        "[cvs_Plain]\nType = Canvas\n"
        "[cvs_Skin]\nType = SkinCanvas\nSkin = skn_Up\n"
        "[cvs_World]\nType = WorldCanvas\n"
        "[lst_Items]\nType = List\n"
        "[ddl_Choice]\nType = DropDownList\n"
        "[vsb_Bar]\nType = VScrollBar\nLowBound = 2\nHighBound = 9\n"
        "[hs_Volume]\nType = HSlider\nLowBound = 0\nHighBound = 128\nUnitsPerTick = 16\n"
        "[pb_Progress]\nType = ProgressBar\nVertical = 1\nHighBound = 40\nMargin = 3\n"
        "[txa_Rules]\nType = TextArea\nIndent = 0\n"
        "[txb_Name]\nType = TextBox\nMaxSize = 8\n");

    // Fatal on a mismatch: a type that failed to build would otherwise surface only as a null
    // pointer further down.
    ASSERT_EQ(dialog.children.size(), 11u);
    for (UIThing* child : dialog.children) {
        EXPECT_EQ(child->parent, &dialog) << child->name;
        EXPECT_TRUE(child->propertiesRead) << child->name;
    }

    Label* label = control<Label>(dialog, "lbl_Title");
    // control gives null for a missing name and for a wrong class alike, so each pointer is
    // asserted before its fields are read.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->hJust, Label::Right);
    EXPECT_EQ(label->vJust, Label::Middle);
    EXPECT_NE(control<Canvas>(dialog, "cvs_Plain"), nullptr);
    SkinCanvas* skinCanvas = control<SkinCanvas>(dialog, "cvs_Skin");
    ASSERT_NE(skinCanvas, nullptr);
    EXPECT_TRUE(skinCanvas->skin.isSet());
    EXPECT_NE(control<WorldCanvas>(dialog, "cvs_World"), nullptr);
    EXPECT_NE(control<List>(dialog, "lst_Items"), nullptr);
    EXPECT_NE(control<DropDownList>(dialog, "ddl_Choice"), nullptr);
    VScrollBar* bar = control<VScrollBar>(dialog, "vsb_Bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->low, 2);
    EXPECT_EQ(bar->high, 9);
    HSlider* slider = control<HSlider>(dialog, "hs_Volume");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->high, 128);
    EXPECT_EQ(slider->unitsPerTick, 16);
    ProgressBar* progress = control<ProgressBar>(dialog, "pb_Progress");
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->vertical);
    EXPECT_EQ(progress->highBound, 40);
    EXPECT_EQ(progress->margin, 3);
    TextArea* area = control<TextArea>(dialog, "txa_Rules");
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->indent);
    TextBox* box = control<TextBox>(dialog, "txb_Name");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->maxSize, 8u);
}

TEST_F(DialogTest, TheButtonKeysTheFactoryReads)
{
    // The sections contain keys that do not apply to their type, such as Cancel in a DefaultButton
    // and Default in a CancelButton. The order in Controls matters as well, since it decides which
    // of several default or cancel buttons the dialog ends up with.
    IniBasedDialog& dialog = modalDialog(
        "btn_Skins btn_Both dlb_Default clb_Cancel hlb_Hot",
        "[btn_Skins]\nType = Button\nUpTexture = skn_Up\nDownTexture = skn_Down\n"
        "FocusTexture = skn_Focus\nOverTexture = skn_Over\nLink = http://example.org/\n"
        "[btn_Both]\nType = Button\nDefault = 2\nCancel = 1\n"
        "[dlb_Default]\nType = DefaultButton\nDefault = 0\nCancel = 1\n"
        "[clb_Cancel]\nType = CancelButton\nDefault = 1\n"
        "[hlb_Hot]\nType = HighlightButton\nHighlight = images\\highlight.png\n"
        "UpTexture = skn_Up\nDefault = 1\n");
    Button* skins = control<Button>(dialog, "btn_Skins");
    ASSERT_NE(skins, nullptr);
    EXPECT_EQ(skins->upSkin.itemId, assets->getSkin("skn_Up").itemId);
    EXPECT_EQ(skins->downSkin.itemId, assets->getSkin("skn_Down").itemId);
    EXPECT_EQ(skins->focusSkin.itemId, assets->getSkin("skn_Focus").itemId);
    EXPECT_EQ(skins->overSkin.itemId, assets->getSkin("skn_Over").itemId);
    EXPECT_EQ(skins->link, "http://example.org/");
    // A button that is neither default nor cancel does not report to the dialog, which is why
    // clicking one leaves a modal run going.
    EXPECT_TRUE(skins->actionListeners.empty());

    // "Default" and "Cancel" count for "Button" and "HighlightButton" only;
    // the last button made default (or cancel) is the dialog's.
    Button* both = control<Button>(dialog, "btn_Both");
    Button* defaultType = control<Button>(dialog, "dlb_Default");
    Button* cancelType = control<Button>(dialog, "clb_Cancel");
    auto* hot = control<HighlightButton>(dialog, "hlb_Hot");
    ASSERT_TRUE(both && defaultType && cancelType && hot);
    // dlb_Default is made the default by its type and hlb_Hot, listed later, replaces it. In the
    // same way clb_Cancel takes over from btn_Both as the cancel button.
    EXPECT_EQ(dialog.defaultButton, hot);
    EXPECT_EQ(dialog.cancelButton, cancelType);
    // Being replaced does not detach a button: the dialog still listens to all four. btn_Both,
    // which asks for both roles, has the dialog registered once and not twice. The cast gives the
    // list a single element type.
    for (Button* listening : {both, defaultType, cancelType, static_cast<Button*>(hot)})
        EXPECT_EQ(listening->actionListeners.count(&dialog), 1u) << listening->name;
    EXPECT_EQ(hot->highlightImage, kHighlightImage);
    EXPECT_FALSE(hot->upSkin.isSet()) << "a highlight button reads no skins";
}

TEST_F(DialogTest, ARegisteredHelperBuildsEveryControlOfItsTypeInsteadOfTheBuiltInClass)
{
    RecordingHelper buttons;
    RecordingHelper nothing;
    nothing.returnNothing = true;
    // A helper takes precedence over the built-in class of the same name, but for that exact name
    // only. "button" stays unknown, and DefaultButton, although it builds a Button too, is not
    // routed through this helper.
    registerDialogHelper("Button", &buttons);
    registerDialogHelper("cus_Thing", &nothing);
    EXPECT_EQ(findDialogHelper("Button"), &buttons);
    EXPECT_EQ(findDialogHelper("button"), nullptr);

    IniBasedDialog& dialog = modalDialog(
        "btn_One btn_Two btn_Lower cus_None dlb_Ok",
        "[btn_One]\nType = Button\nExtra = first\nDefault = 1\nPosition = 5, 6, 7, 8\n"
        "[btn_Two]\nType = Button\nExtra = second\nId = 3\n"
        "[btn_Lower]\nType = button\n"
        "[cus_None]\nType = cus_Thing\n"
        "[dlb_Ok]\nType = DefaultButton\n");
    EXPECT_EQ(buttons.calls, (std::vector<std::string>{"Button", "Button"}));
    EXPECT_EQ(nothing.calls, (std::vector<std::string>{"cus_Thing"}));
    // Two of the five names are absent: btn_Lower has a type nobody knows, and cus_None was
    // offered to its helper, which returned null. Neither is an error that stops the controls
    // after it from being built.
    EXPECT_EQ(childNames(dialog), (std::vector<std::string>{"btn_One", "btn_Two", "dlb_Ok"}));

    auto* one = control<HelperWidget>(dialog, "btn_One");
    auto* two = control<HelperWidget>(dialog, "btn_Two");
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->extra, "first");
    EXPECT_EQ(two->extra, "second");
    EXPECT_EQ(one->rect.x, 5) << "the dialog reads the common properties";
    EXPECT_EQ(two->id, 3);
    // btn_One carries Default = 1, but the dialog applies that key only to buttons it builds
    // itself. The default therefore goes to dlb_Ok.
    EXPECT_NE(dialog.defaultButton, one) << "a helper's control is never made the default";
    EXPECT_NE(control<Button>(dialog, "dlb_Ok"), nullptr) << "other types stay built in";
    EXPECT_EQ(dialog.defaultButton, control<Button>(dialog, "dlb_Ok"));

    // A control that read its common properties itself keeps what it did.
    buttons.readsOwnProperties = true;
    registerDialogHelper("Button", &buttons);
    IniBasedDialog& own = modalDialog("btn_One", "[btn_One]\nType = Button\nId = 3\n");
    ASSERT_EQ(own.children.size(), 1u);
    // The section says Id = 3, and the helper put 77 in its place after reading it. A second
    // reading by the dialog would have brought the 3 back.
    EXPECT_EQ(own.children[0]->id, 77);

    registerDialogHelper("Button", nullptr);
    IniBasedDialog& builtIn = modalDialog("btn_One", "[btn_One]\nType = Button\n");
    EXPECT_NE(control<Button>(builtIn, "btn_One"), nullptr);
}

TEST_F(DialogTest, TheDialogDeletesEveryControlItBuiltAlsoOnesMovedElsewhere)
{
    RecordingHelper helper;
    registerDialogHelper("cus_Thing", &helper);
    writeFile(kDefinitions, "[dlg]\nControls = cus_A cus_B cus_A\n"
                            "[cus_A]\nType = cus_Thing\n[cus_B]\nType = cus_Thing\n");
    // Document and dialog are locals here, so the test can destroy the dialog itself and count the
    // widgets afterwards. The document is declared first and so outlives the dialog that was built
    // from it.
    IniFile document(kDefinitions);
    auto dialog = std::make_unique<IniBasedDialog>(&document, "dlg", uiContext());
    // cus_A is listed twice and built twice, which together with cus_B makes three widgets. Only
    // two of them can be reached through controlsByName.
    EXPECT_EQ(HelperWidget::alive, 3);
    Container elsewhere;
    UIThing* moved = dialog->controlsByName["cus_B"];
    dialog->removeChild(moved);
    elsewhere.addChild(moved);
    // Ownership follows who built a control, not where it hangs: the widget now under elsewhere is
    // deleted here as well.
    dialog.reset();
    // The list may still hold the address of the widget just deleted. It is emptied, without
    // following the pointer, before elsewhere is destroyed.
    elsewhere.children.clear();
    EXPECT_EQ(HelperWidget::alive, 0);
}

TEST_F(DialogTest, DefaultAndCancelButtonsEndTheModalLoopWithTheirIds)
{
    enum How { Click, Enter, KeypadEnter, Escape };
    struct Case {
        const char* section;
        How how;
        int result;
    };
    // Cases that must not end the loop are ended by the script at frame 5.
    const int notEnded = -5;
    // The expected result is the Id of the button that was triggered, with 0 when the section
    // gives none. Enter and the keypad's Enter trigger only a default button, Escape only a cancel
    // button, and a click on a button with neither role ends nothing.
    const Case cases[] = {
        {"Type = Button\nDefault = 1\n", Click, 0},
        {"Type = Button\nDefault = 1\nId = 1\n", Click, 1},
        {"Type = DefaultButton\nId = 7\n", Click, 7},
        {"Type = DefaultButton\nId = 7\n", Enter, 7},
        {"Type = DefaultButton\nId = 7\n", KeypadEnter, 7},
        {"Type = DefaultButton\nId = 7\n", Escape, notEnded},
        {"Type = Button\nCancel = 1\nId = 3\n", Click, 3},
        {"Type = CancelButton\nId = 4\n", Escape, 4},
        {"Type = CancelButton\nId = 4\n", Enter, notEnded},
        {"Type = HighlightButton\nDefault = 1\nId = 6\n", Enter, 6},
        {"Type = Button\nId = 2\n", Click, notEnded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " how " + std::to_string(c.how));
        IniBasedDialog& dialog = modalDialog(
            "btn_Target", std::string("[btn_Target]\nPosition = 10, 10, 80, 30\n") + c.section);
        ActionTrace actions;
        control<Button>(dialog, "btn_Target")->addActionListener(&actions);
        // The input is queued before the run starts, so the first frame already handles it. That
        // is what makes the expected frame count exactly 1.
        switch (c.how) {
        case Click: pushClick(150, 125); break;
        case Enter: pushKey(true, SDLK_RETURN); break;
        case KeypadEnter: pushKey(true, SDLK_KP_ENTER); break;
        case Escape: pushKey(true, SDLK_ESCAPE); break;
        }
        // The value -5 differs from every Id in the table, from the -1 of a run without a result
        // and from kTimedOut, so it can only come from this script.
        FrameScript script(dialog, [&](int frame) {
            if (frame == 5)
                dialog.endModal(notEnded);
        });
        const int result = testing_support::runDialogScreen(dialog, &script);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(dialog.result, c.result);
        EXPECT_FALSE(dialog.running);
        if (c.result != notEnded) {
            EXPECT_EQ(script.frames, 1) << "the run ends in the frame of the event";
            // Holds for the keyboard cases too: Enter and Escape fire the action of the button
            // itself, so the button's own listeners hear it just as they hear a click.
            EXPECT_EQ(actions.str(), "action:btn_Target#" + std::to_string(c.result) + "\n");
        }
        EXPECT_EQ(script.values, std::vector<int>(script.frames, 0));
        EXPECT_TRUE(ui().modals().empty());
        EXPECT_TRUE(dialog.dialogListeners.empty()) << "the run's own listener is gone";
    }
}

TEST_F(DialogTest, TheLoopRunsUntilEndModalOrContinueModalStopsIt)
{
    IniBasedDialog& dialog = modalDialog("btn_Plain btn_Ok",
                                         "[btn_Plain]\nType = Button\nPosition = 10, 10, 80, 30\n"
                                         "[btn_Ok]\nType = DefaultButton\nId = 8\n"
                                         "Position = 10, 100, 80, 30\n");
    ActionTrace plainActions;
    control<Button>(dialog, "btn_Plain")->addActionListener(&plainActions);
    std::vector<std::string> seen;
    // The click queued in frame 1 is handled in frame 2, and frame 3 finds its trace. The second
    // click, in the middle of btn_Ok at 10, 100, 80, 30, is queued in frame 3 and ends the run in
    // frame 4.
    FrameScript script(dialog, [&](int frame) {
        EXPECT_EQ(ui().topModal(), &dialog);
        if (frame == 1)
            pushClick(150, 125);
        if (frame == 3) {
            seen.push_back(plainActions.str());
            EXPECT_TRUE(dialog.running) << "a plain button's action does not end the run";
            pushClick(150, 215);
        }
    });
    EXPECT_EQ(testing_support::runDialogScreen(dialog, &script), 8);
    EXPECT_EQ(script.frames, 4);
    EXPECT_EQ(seen, std::vector<std::string>{"action:btn_Plain#0\n"});

    // Runs the same dialog a second time, so the result 8 of the first run must not linger. Ending
    // the run from within the script makes the current frame the last one, hence 3 frames and not
    // 4.
    FrameScript direct(dialog, [&](int frame) {
        if (frame == 3)
            dialog.endModal(42);
    });
    EXPECT_EQ(testing_support::runDialogScreen(dialog, &direct), 42) << "game code may end the run";
    EXPECT_EQ(direct.frames, 3);

    CountingDialog counting;
    // A dialog that was not built from a definition gets no context from its constructor, so it is
    // set by hand before the run.
    counting.setContext(uiContext());
    counting.stopAt = 20;
    // The frame that repaints what the dialog run before left behind.
    game->update();
    // Taken after the extra update. The repaint caused by closing the previous dialog would
    // otherwise be counted as a flip of this run.
    const int flipsBefore = display->flips;
    EXPECT_EQ(testing_support::runDialogScreen(counting), -1) << "stopped by continueModal, no result was given";
    EXPECT_EQ(counting.asked, 20) << "one frame per question";
    EXPECT_EQ(display->flips - flipsBefore, 0) << "a dialog without controls shows nothing new";
    EXPECT_TRUE(ui().modals().empty());
}

TEST_F(DialogTest, AcceptingOrCancellingGivesTheDefaultResultsWithoutSuchButtons)
{
    DialogBox plain;
    plain.setContext(uiContext());
    // No button exists to supply an Id, so the dialog falls back to its own constant. Firing in
    // frame 2 shows that the run was already going when it was accepted.
    FrameScript accept(plain, [&](int frame) {
        if (frame == 2)
            plain.fireAccepted();
    });
    EXPECT_EQ(testing_support::runDialogScreen(plain, &accept), DialogBox::kAcceptedResult);
    FrameScript cancel(plain, [&](int frame) {
        if (frame == 2)
            plain.fireCancelled();
    });
    EXPECT_EQ(testing_support::runDialogScreen(plain, &cancel), DialogBox::kCancelledResult);
}

TEST_F(DialogTest, AnInnerDialogScreenPushedFromAListenerTakesAllInputUntilItEnds)
{
    IniBasedDialog& outer = dialogFrom(
        "[dlg_Outer]\nPosition = 100, 100, 300, 200\nControls = btn_Open btn_OuterCancel\n"
        "[btn_Open]\nType = Button\nPosition = 10, 10, 80, 30\n"
        "[btn_OuterCancel]\nType = CancelButton\nId = 2\nPosition = 10, 100, 80, 30\n"
        "[dlg_Inner]\nPosition = 250, 150, 200, 100\nControls = btn_InnerOk\n"
        "[btn_InnerOk]\nType = DefaultButton\nId = 9\nPosition = 10, 10, 80, 30\n",
        "dlg_Outer");
    // The file written for the outer dialog also holds the inner one's section. A second document
    // is opened on it, and the fixture keeps it alive next to the first.
    documents.push_back(std::make_unique<IniFile>(kDefinitions));
    dialogs.push_back(std::make_unique<IniBasedDialog>(documents.back().get(), "dlg_Inner", uiContext()));
    IniBasedDialog& inner = *dialogs.back();

    ActionTrace outerCancel;
    control<Button>(outer, "btn_OuterCancel")->addActionListener(&outerCancel);
    std::vector<std::size_t> stackDuringInner;
    // Starts with a text that no trace produces. If the inner script never reached frame 3, the
    // later comparison with an empty string would fail and not pass by accident.
    std::string outerCancelDuringInner = "unset";
    int innerResult = 0;
    // Frame 1 queues a click and a key, frame 2 handles them and frame 3 checks that the outer
    // dialog heard neither. The click at (290, 175) lies inside btn_InnerOk, which covers x 260 to
    // 339 and y 160 to 189, and ends the run in frame 4.
    FrameScript innerScript(inner, [&](int frame) {
        stackDuringInner.push_back(ui().modals().size());
        EXPECT_EQ(ui().topModal(), &inner);
        if (frame == 1) {
            pushClick(150, 215);           // the outer cancel button, outside the inner dialog
            pushKey(true, SDLK_ESCAPE);    // the inner dialog has no cancel button
        }
        if (frame == 3) {
            outerCancelDuringInner = outerCancel.str();
            pushClick(290, 175);           // the inner default button
        }
    });
    ActionTrace open;
    // Runs while the outer dialog is still handling its click. The push gives the screen to the
    // stack and returns at once, so the result arrives later through the callback; the inner
    // dialog itself is only referred to and stays with the fixture.
    open.then = [&](const ActionEvent&) {
        ui().screens.push(
            std::make_unique<DialogScreen>(inner, [&](int result) { innerResult = result; }, &innerScript));
    };
    control<Button>(outer, "btn_Open")->addActionListener(&open);

    // The first click opens the inner dialog. By the third outer frame the inner one is gone
    // again, so the stack is back to one entry and the cancel button, which ignored the same click
    // before, now answers with its Id 2.
    FrameScript outerScript(outer, [&](int frame) {
        if (frame == 1)
            pushClick(150, 125);
        if (frame == 3) {
            EXPECT_EQ(ui().modals().size(), 1u);
            EXPECT_EQ(ui().topModal(), &outer);
            pushClick(150, 215);
        }
    });
    EXPECT_EQ(testing_support::runDialogScreen(outer, &outerScript), 2);
    EXPECT_EQ(innerResult, 9);
    EXPECT_EQ(innerScript.frames, 4);
    EXPECT_EQ(stackDuringInner, std::vector<std::size_t>(4, 2));
    EXPECT_EQ(outerCancelDuringInner, "") << "the outer dialog got no input meanwhile";
    EXPECT_EQ(outerCancel.str(), "action:btn_OuterCancel#2\n");
    EXPECT_EQ(outerScript.frames, 4) << "the outer dialog's frames went on after the inner one";
    EXPECT_TRUE(ui().modals().empty());
}

TEST_F(DialogTest, EnterAlsoReachesTheFocusedControlAndIsIgnoredWithoutShortcuts)
{
    IniBasedDialog& dialog = modalDialog(
        "txb_Field btn_Ok", "[txb_Field]\nType = TextBox\nMaxSize = 8\nPosition = 10, 10, 80, 30\n"
                            "[btn_Ok]\nType = DefaultButton\nId = 5\nPosition = 10, 100, 80, 30\n");
    UIThing* field = control<TextBox>(dialog, "txb_Field");
    ASSERT_NE(field, nullptr);
    // The focus is set before the dialog is shown. Starting the run must not clear it or hand it
    // to another control, or the key trace below would stay empty.
    ASSERT_TRUE(dialog.setFocus(field));
    ASSERT_TRUE(field->hasFocus()) << "a control focused before its dialog runs keeps the focus";
    EventTrace keys;
    field->addKeyListener(&keys);

    pushKey(true, SDLK_RETURN);
    FrameScript script(dialog);
    EXPECT_EQ(testing_support::runDialogScreen(dialog, &script), 5);
    // One key press has two effects: the focused text box receives it, and the default button
    // still ends the run with 5. The number 13 is the key code of Return.
    EXPECT_EQ(keys.str(), "keyPressed:txb_Field key=13 raw=13\n");

    keys.clear();
    // Without shortcuts both keys are ordinary input for the focused control, and the script has
    // to end the run. Clearing the trace first keeps the Return of the first run out of the second
    // comparison.
    dialog.keyShortcuts = false;
    pushKey(true, SDLK_RETURN);
    pushKey(true, SDLK_ESCAPE);
    FrameScript stop(dialog, [&](int frame) {
        if (frame == 3)
            dialog.endModal(-3);
    });
    EXPECT_EQ(testing_support::runDialogScreen(dialog, &stop), -3);
    EXPECT_EQ(keys.str(), "keyPressed:txb_Field key=13 raw=13\nkeyPressed:txb_Field key=27 raw=27\n");
}

TEST_F(DialogTest, TheBackgroundIsDrawnOnlyWhenTheDialogItselfIsDirty)
{
    IniBasedDialog& dialog =
        dialogFrom("[dlg_Back]\nBackground = skn_Background\nPosition = 100, 100, 200, 150\n"
                   "Controls = btn_Up\n"
                   "[btn_Up]\nType = Button\nUpTexture = skn_Up\nPosition = 10, 10, 60, 40\n",
                   "dlg_Back");
    // Shown directly and not run as a screen, so each update below is one plain paint and no
    // listener takes part.
    dialog.show();
    game->update();
    // The dialog covers x 100 to 299 and y 100 to 249. The first two points are its opposite
    // corners and (300, 250) is the first pixel diagonally beyond them.
    EXPECT_EQ(bufferAt(100, 100), kSlate);
    EXPECT_EQ(bufferAt(299, 249), kSlate);
    EXPECT_EQ(bufferAt(300, 250), kBlack);
    // The button covers 110 to 169 by 110 to 149, and its 20 x 10 skin lies around the centre at
    // (140, 130). At x 125 the point is inside the button but left of the skin, where the
    // background shows through.
    EXPECT_EQ(bufferAt(140, 130), kRed);
    EXPECT_EQ(bufferAt(125, 130), kSlate) << "the button's own area around its skin";

    // Painted straight into the buffer, inside the dialog but clear of the button. The white
    // square survives until the background is drawn again, which makes it a probe for exactly
    // that.
    SDL_Rect mark = {250, 200, 10, 10};
    SDL_FillRect(display->surface(), &mark, SDL_MapRGB(display->surface()->format, 255, 255, 255));
    control<Button>(dialog, "btn_Up")->setDirty(true);
    game->update();
    EXPECT_EQ(bufferAt(255, 205), kWhite) << "a dirty control alone leaves the background alone";
    EXPECT_EQ(bufferAt(140, 130), kRed);

    dialog.setDirty(true);
    game->update();
    // Now the mark is covered. The button is still red, so the background was drawn first and the
    // control painted again on top of it.
    EXPECT_EQ(bufferAt(255, 205), kSlate);
    EXPECT_EQ(bufferAt(140, 130), kRed);
}

TEST_F(DialogTest, ADialogLooksItsAssetsUpInTheManagerOfItsContextAndHandsItOn)
{
    // The same names as the game's assets file, leading to other images.
    writeFile("Assets_Other.ini", "[skn_Up]\nType = Skin\nFrame01 = images\\focus.png\n"
                                  "[skn_Background]\nType = Skin\nFrame01 = images\\over.png\n"
                                  "[fnt_Button]\nType = Font\nFilename = fonts\\button.png\n"
                                  "[snd_Click]\nType = SoundEffect\nFilename = sounds\\click.wav\n");
    IniFile otherFile("Assets_Other.ini");
    otherFile.load();
    AssetManager other(otherFile, display);
    // Only the asset manager differs from the fixture's context; the UI system and display are the
    // same. A lookup that went to the game's manager by mistake would still succeed, but lead to
    // the wrong images.
    const UIContext context{&other, &ui(), display};
    RecordingHelper helper;
    registerDialogHelper("cus_Thing", &helper);

    writeFile(kDefinitions, "[dlg]\nBackground = skn_Background\nFont = fnt_Button\n"
                            "Position = 100, 100, 200, 150\nControls = btn_Up cus_A\n"
                            "[btn_Up]\nType = Button\nUpTexture = skn_Up\nPosition = 10, 20, 20, 10\n"
                            "SFX_MouseClick = snd_Click\nFont = fnt_Button\n"
                            "[cus_A]\nType = cus_Thing\n");
    IniFile document(kDefinitions);
    // Built by hand because dialogFrom always passes the fixture's own context. As the last of
    // these locals it is destroyed first, before the document, the helper and the manager its
    // handles point to.
    IniBasedDialog dialog(&document, "dlg", context);
    // Controls are created entirely within the constructor, so the helper is no longer needed once
    // the dialog exists.
    registerDialogHelper("cus_Thing", nullptr);

    auto* button = control<Button>(dialog, "btn_Up");
    ASSERT_NE(button, nullptr);
    // The managers are compared and not the item names, because both asset files define these
    // names and a name alone would not reveal where it was looked up.
    EXPECT_EQ(dialog.background.manager, &other);
    EXPECT_EQ(dialog.font.manager, &other);
    EXPECT_EQ(button->upSkin.manager, &other);
    EXPECT_EQ(button->font.manager, &other);
    EXPECT_EQ(button->sounds[UIThing::ClickSound].manager, &other);
    EXPECT_TRUE(button->sounds[UIThing::ClickSound].isSet());
    EXPECT_EQ(button->context().assets, &other);
    ASSERT_EQ(helper.contexts.size(), 1u);
    EXPECT_EQ(helper.contexts[0].assets, &other) << "a custom control gets the dialog's context";
    EXPECT_EQ(helper.contexts[0].ui, &ui());
    EXPECT_EQ(helper.contexts[0].display, display);

    dialog.show();
    EXPECT_EQ(dialog.parent, &ui()) << "the dialog shows itself on the context's UI system";
    frames();
    // The other manager's background is only 20 x 10 and starts at the dialog's corner, so the
    // probe has to stay close to it: (105, 105) lies within x 100 to 119 and y 100 to 109.
    EXPECT_EQ(bufferAt(105, 105), kYellow) << "the other manager's background";
    EXPECT_EQ(bufferAt(115, 125), kBlue) << "the other manager's up skin";
    // The dialog is a local but hangs on the fixture's UI system, so it is taken off there before
    // it goes out of scope.
    dialog.hide();
}

TEST_F(DialogTest, WithoutAnAssetManagerTheControlsHaveEmptyHandlesAndStillWork)
{
    writeFile(kDefinitions,
              "[dlg]\nBackground = skn_Background\nFont = fnt_Button\nMouse = mouse_Dialog\n"
              "Position = 100, 100, 200, 150\nControls = btn_Up lbl_Text hs_Knob tgl_Check\n"
              "[btn_Up]\nType = Button\nUpTexture = skn_Up\nPosition = 10, 20, 20, 10\n"
              "SFX_MouseClick = snd_Click\nSFX_MouseOver = snd_Click, 1\nFont = fnt_Button\n"
              "Mouse = mouse_Dialog\n"
              "[lbl_Text]\nType = Label\nDisabledFont = fnt_Button\nText = kept\nTextAsset = txt_Any\n"
              "[hs_Knob]\nType = HSlider\nSliderSkin = skn_Up\n"
              "[tgl_Check]\nType = ToggleButton\nCheckedTexture = skn_Checked\n");
    IniFile document(kDefinitions);
    const std::size_t logBefore = logText().size();
    // The UI system and the display are still supplied, so the dialog can be shown and drawn; only
    // the lookups of skins, fonts, cursors, sounds and texts have nowhere to go.
    IniBasedDialog dialog(&document, "dlg", UIContext{nullptr, &ui(), display});

    auto* button = control<Button>(dialog, "btn_Up");
    auto* label = control<Label>(dialog, "lbl_Text");
    auto* slider = control<HSlider>(dialog, "hs_Knob");
    auto* toggle = control<ToggleButton>(dialog, "tgl_Check");
    ASSERT_TRUE(button && label && slider && toggle);
    EXPECT_FALSE(dialog.background.isSet());
    EXPECT_FALSE(dialog.font.isSet());
    EXPECT_FALSE(dialog.cursor.isSet());
    EXPECT_FALSE(button->upSkin.isSet());
    EXPECT_FALSE(button->font.isSet());
    EXPECT_FALSE(button->cursor.isSet());
    // Covers every slot of the array, including those the section does not mention. The sound for
    // SFX_MouseOver is held apart from it and is checked on its own below.
    for (const SoundEffectHandle& sound : button->sounds)
        EXPECT_FALSE(sound.isSet());
    EXPECT_FALSE(button->overSound.isSet());
    EXPECT_FALSE(label->disabledFont.isSet());
    EXPECT_EQ(label->getText(), "kept") << "no asset text replaces the own one";
    EXPECT_FALSE(slider->knobSkin.isSet());
    EXPECT_FALSE(toggle->checkedSkin.isSet());

    dialog.show();
    frames();
    // Hits the button at x 110 to 129 and y 120 to 129. Together with the frames before and after,
    // this takes drawing, pressing and the click sound through their paths with unset handles.
    pushClick(115, 125);
    frames();
    dialog.hide();
    const std::string logged = logText().substr(logBefore);
    // Other messages about the absent assets are tolerated; only a fatal one fails the test. The
    // search starts at the log size noted before the dialog was built, so it also covers the
    // construction.
    EXPECT_EQ(logged.find("Fatal"), std::string::npos) << logged;
}

} // namespace

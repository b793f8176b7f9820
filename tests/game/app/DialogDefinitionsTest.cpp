// Checks the game's own dialog definitions, "UI\\Dialogs.ini" as the build
// packed it: every screen builds, the controls game code looks up exist with
// the class it expects, and every asset the definitions name is defined in
// "Assets_Demo.ini".

#include "Core/StringTokenizer.h"
#include "GameDataFixture.h"
#include "Graphics/Display.h"
#include "UI/Button.h"
#include "UI/FocusFrame.h"
#include "UI/FocusHandler.h"
#include "UI/Canvas.h"
#include "UI/DropDownList.h"
#include "UI/CheckButton.h"
#include "UI/HSlider.h"
#include "UI/IniDialogHelper.h"
#include "UI/Label.h"
#include "UI/List.h"
#include "UI/RadioButton.h"
#include "UI/RadioButtonGroup.h"
#include "UI/TextArea.h"
#include "UI/ToggleButton.h"
#include "game/app/screens/RulesScreen.h"
#include "game/library/PictureBrowser.h"
#include "game/library/PictureBrowserFactoryHelper.h"
#include "game/puzzle/OnDeckFactoryHelper.h"
#include "game/puzzle/PieceBucket.h"
#include "DialogRun.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <tuple>

namespace testing_support {
namespace {

/// A control that game code finds by name, and the class it casts it to.
struct Lookup {
    const char* name;
    // Used only in the failure message; the class itself is checked by hasClass, so the two have
    // to name the same one.
    const char* className;
    // Hides the class behind a plain call, so that controls of different classes can stand in one
    // list.
    std::function<bool(UIThing*)> hasClass;
};

// The class is known only here and lives on inside the returned function. The cast accepts derived
// classes as well, just as a dynamic cast in the game code would, and gives false for a null
// control.
template <class T>
Lookup lookup(const char* name, const char* className)
{
    return {name, className, [](UIThing* control) { return dynamic_cast<T*>(control) != nullptr; }};
}

/// A key of the dialog's own section that game code reads.
struct DialogKey {
    const char* key;
    const char* value;
};

/// One screen of the game: its section and what the game code that runs it
/// needs from the definition.
struct Screen {
    // Also the name of the test instance, so it may hold only letters, digits and underscores.
    const char* section;
    std::vector<Lookup> controls;
    /// Ids of buttons the code listens to, found by id.
    std::vector<int> buttonIds;
    /// Compared without regard to letter case.
    std::vector<DialogKey> keys;
    // True asks for both buttons to be there. False asks for nothing: a screen that has one of
    // them still passes.
    bool defaultAndCancel;
    /// What a modal run of the screen ends with when the player presses
    /// Escape; kNotModal for the play screen, which is not run modally.
    int escapeResult;
};

// Must differ from every result that a modal run can end with. A screen that used the same number
// would have its Escape test skipped without notice.
const int kNotModal = -1000;

void PrintTo(const Screen& screen, std::ostream* out)
{
    *out << screen.section;
}

// Each row drives every parameterized test below. A row gives the section, the controls by name,
// the button ids, the keys, whether default and cancel buttons are required, and the result of
// Escape. A new dialog section needs a row here, or the test at the end of the file fails.
// Renaming a control in the definitions means changing its name here and in the game code
// together.
const Screen kScreens[] = {
    {"dlg_Options",
     {lookup<HSlider>("hs_FXVolume", "HSlider"), lookup<HSlider>("hs_MusicVolume", "HSlider"),
      lookup<Button>("btn_Fullscreen", "Button"), lookup<Button>("btn_Windowed", "Button")},
     {120, 121, 122, 123, 124, 125},
     {},
     true, 0},
    {"dlg_MainMenu",
     {lookup<PictureBrowser>("cus_MainMenu_Browser", "PictureBrowser"),
      lookup<List>("lst_MainMenu_PakList", "List"), lookup<Label>("lbl_MainMenu_PageCount", "Label"),
      lookup<Label>("lbl_MainMenu_PageNum", "Label"), lookup<Button>("btn_MainMenu_Quit", "Button"),
      lookup<Button>("btn_MainMenu_PrevPage", "Button"), lookup<Button>("btn_MainMenu_NextPage", "Button"),
      lookup<Button>("btn_MainMenu_Credits", "Button"), lookup<Button>("btn_MainMenu_Options", "Button"),
      lookup<Label>("lbl_MainMenu_Record", "Label")},
     {100, 101, 10000, 10001},
     {},
     false, -1},
    {"dlg_Preview",
     {lookup<Label>("lbl_Preview_PictureName", "Label"), lookup<Button>("btn_Preview_Play", "Button"),
      lookup<Button>("btn_Preview_Back", "Button"), lookup<Canvas>("cvs_Preview_Picture", "Canvas"),
      lookup<Button>("btn_Preview_Resume", "Button"),
      lookup<RadioButton>("btn_Preview_Place", "RadioButton"), lookup<RadioButton>("btn_Preview_Swap", "RadioButton"),
      lookup<RadioButton>("btn_Preview_Jigsaw", "RadioButton"),
      lookup<DropDownList>("lst_Preview_Pieces", "DropDownList"),
      lookup<RadioButton>("btn_Preview_Easy", "RadioButton"),
      lookup<RadioButton>("btn_Preview_Medium", "RadioButton"),
      lookup<RadioButton>("btn_Preview_Hard", "RadioButton"), lookup<ToggleButton>("tgl_Preview_Guide", "ToggleButton"),
      lookup<ToggleButton>("tgl_Preview_Rotate", "ToggleButton"),
      lookup<ToggleButton>("tgl_Preview_Hint", "ToggleButton")},
     {100, 101, 102, 200, 300, 301, 302, 400, 500},
     {},
     true, -1},
    {"dlg_PlayScreen",
     {lookup<Canvas>("cvs_PlayScreen_Hint", "Canvas"), lookup<Canvas>("cvs_PlayScreen_Layout", "Canvas"),
      lookup<Button>("btn_PlayScreen_Quit", "Button"), lookup<Button>("btn_PlayScreen_Hint", "Button"),
      lookup<ToggleButton>("tgl_PlayScreen_ShowGrid", "ToggleButton"),
      lookup<Label>("lbl_PlayScreen_Moves", "Label"), lookup<Label>("lbl_PlayScreen_Hints", "Label"),
      lookup<Label>("lbl_PlayScreen_Time", "Label"), lookup<PieceBucket>("cus_PlayScreen_OnDeck1", "PieceBucket"), lookup<Button>("btn_PlayScreen_OnDeck1_Cycle", "Button"),
      lookup<Label>("lbl_PlayScreen_OnDeck1_Count", "Label"), lookup<PieceBucket>("cus_PlayScreen_OnDeck2", "PieceBucket"),
      lookup<Button>("btn_PlayScreen_OnDeck2_Cycle", "Button"), lookup<Label>("lbl_PlayScreen_OnDeck2_Count", "Label"),
      lookup<PieceBucket>("cus_PlayScreen_OnDeck3", "PieceBucket"), lookup<Button>("btn_PlayScreen_OnDeck3_Cycle", "Button"),
      lookup<Label>("lbl_PlayScreen_OnDeck3_Count", "Label"), lookup<PieceBucket>("cus_PlayScreen_OnDeck4", "PieceBucket"),
      lookup<Button>("btn_PlayScreen_OnDeck4_Cycle", "Button"), lookup<Label>("lbl_PlayScreen_OnDeck4_Count", "Label"),
      lookup<PieceBucket>("cus_PlayScreen_OnDeck5", "PieceBucket"), lookup<Button>("btn_PlayScreen_OnDeck5_Cycle", "Button"),
      lookup<Label>("lbl_PlayScreen_OnDeck5_Count", "Label"), lookup<PieceBucket>("cus_PlayScreen_OnDeck6", "PieceBucket"),
      lookup<Button>("btn_PlayScreen_OnDeck6_Cycle", "Button"), lookup<Label>("lbl_PlayScreen_OnDeck6_Count", "Label")},
     {-1, 10001, 10002},
     {},
     false, kNotModal},
    {"dlg_JigsawPlay",
     {lookup<Canvas>("cvs_JigsawPlay_Table", "Canvas"), lookup<Canvas>("cvs_JigsawPlay_Hint", "Canvas"),
      lookup<Label>("lbl_JigsawPlay_Joined", "Label"), lookup<Label>("lbl_JigsawPlay_Moves", "Label"),
      lookup<Label>("lbl_JigsawPlay_Hints", "Label"), lookup<Label>("lbl_JigsawPlay_Time", "Label"),
      lookup<Button>("btn_JigsawPlay_Hint", "Button"), lookup<Button>("btn_JigsawPlay_Edges", "Button"),
      lookup<Button>("btn_JigsawPlay_Quit", "Button")},
     {-1, 10001, 10003},
     {},
     false, kNotModal},
    {"dlg_Finished",
     {lookup<Canvas>("cvs_Finished_Pic", "Canvas"), lookup<Label>("lbl_Finished_Time", "Label"),
      lookup<Label>("lbl_Finished_Moves", "Label"), lookup<Label>("lbl_Finished_Hints", "Label"),
      lookup<Label>("lbl_Finished_BestTime", "Label"), lookup<Label>("lbl_Finished_BestMoves", "Label"),
      lookup<Label>("lbl_Finished_NewBest", "Label")},
     {},
     {},
     false, 1},
    {"dlg_AreYouSure", {}, {1}, {}, true, 0},
    {"dlg_LeaveGame",
     {lookup<Label>("lbl_LeaveGame_Question", "Label"), lookup<Label>("lbl_LeaveGame_Consequence", "Label")},
     {1},
     {},
     true,
     0},
    {"dlg_StartAgain",
     {lookup<Label>("lbl_StartAgain_Question", "Label"), lookup<Label>("lbl_StartAgain_Consequence", "Label")},
     {1},
     {},
     true,
     0},
    {"dlg_Rules", {lookup<ToggleButton>("tgl_Rules_DontShow", "ToggleButton")}, {}, {}, false, RulesDialog::kBack},
    {"dlg_Credits", {}, {}, {}, false, 1},
    {"dlg_CannotOpen", {lookup<TextArea>("lbl_CannotOpen_Message", "TextArea")}, {1}, {}, false, 1},
};

std::string upper(std::string text)
{
    // The detour through unsigned char is needed because toupper is undefined for negative values,
    // which a plain char can hold for letters outside ASCII. The text was passed by value, so the
    // caller's string stays as it is.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

/// Keys whose value names an asset, and the kind of asset.
struct AssetKey {
    const char* key;
    // Has to equal what the asset manager reports for the name: a font named where a skin belongs
    // fails just like a name that is not defined.
    AssetManager::AssetType type;
};

// Checked against the dialog's own section only; the sections of its controls go through the
// longer list below.
const AssetKey kDialogAssetKeys[] = {
    {"Background", AssetManager::SkinType},
    {"Font", AssetManager::FontType},
    {"Mouse", AssetManager::SkinType},
};

// The list is run over each control whatever its type. A key that a control does not have gives an
// empty value and is passed over, so one list can serve all of them. A new key that names an asset
// is checked only once it is added here.
const AssetKey kControlAssetKeys[] = {
    {"Font", AssetManager::FontType},
    {"Mouse", AssetManager::SkinType},
    {"TextAsset", AssetManager::TextType},
    {"UpTexture", AssetManager::SkinType},
    {"DownTexture", AssetManager::SkinType},
    {"FocusTexture", AssetManager::SkinType},
    {"OverTexture", AssetManager::SkinType},
    {"CheckedTexture", AssetManager::SkinType},
    {"UncheckedTexture", AssetManager::SkinType},
    {"DisabledTexture", AssetManager::SkinType},
    {"DisabledCheckedTexture", AssetManager::SkinType},
    {"DisabledFont", AssetManager::FontType},
    {"TrackSkin", AssetManager::SkinType},
    {"Skin", AssetManager::SkinType},
    {"SliderSkin", AssetManager::SkinType},
    {"HighlightFont", AssetManager::FontType},
    {"SFX_MousePress", AssetManager::SoundEffectType},
    {"SFX_MouseRelease", AssetManager::SoundEffectType},
    {"SFX_MouseClick", AssetManager::SoundEffectType},
    {"SFX_MouseDblClick", AssetManager::SoundEffectType},
    {"SFX_MouseEnter", AssetManager::SoundEffectType},
    {"SFX_MouseExit", AssetManager::SoundEffectType},
    {"SFX_MouseOver", AssetManager::SoundEffectType},
    {"SFX_KeyPress", AssetManager::SoundEffectType},
    {"SFX_KeyRelease", AssetManager::SoundEffectType},
};

/// A list's highlight is a skin; a highlight button's is an image file.
const AssetKey kListHighlightKey[] = {{"Highlight", AssetManager::SkinType}};

// Each instance holds one row of kScreens. The tests read the sections through dialogs, build a
// real dialog from them and look at the result, so a mistake in the definitions shows up as a
// failure with the control's name.
class DialogDefinitionsTest : public GameDataFixture, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        // Both helpers have to be registered before a dialog is built: the picture browser and the
        // piece buckets are types that the general dialog code gets from them.
        registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, &browserHelper);
        registerDialogHelper(OnDeckFactoryHelper::kTypeName, &bucketHelper);
    }

    void TearDown() override
    {
        // Radio groups are process-wide and live until removed by name.
        for (const std::string& group : radioGroups)
            RadioButtonGroup::remove(group);
        // The registry was given the addresses of two members of this object. They are withdrawn
        // here, before the object is destroyed, so that a later test does not reach a helper that
        // no longer exists.
        registerDialogHelper(PictureBrowserFactoryHelper::kTypeName, nullptr);
        registerDialogHelper(OnDeckFactoryHelper::kTypeName, nullptr);
        GameDataFixture::TearDown();
    }

    PictureBrowserFactoryHelper browserHelper;
    OnDeckFactoryHelper bucketHelper;
    // Filled by the tests before they build their dialog, so that TearDown can remove the groups
    // even when an ASSERT ends a test early. Several radio buttons name the same group, and the
    // set keeps it once.
    std::set<std::string> radioGroups;

    /// Every asset named under the keys in section is defined with its kind.
    void expectAssets(IniSection& section, const std::string& sectionName, const AssetKey* keys,
                      std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            // A sound key may carry a loop flag after the name.
            const std::vector<std::string> words =
                StringTokenizer(section.value(keys[i].key), ", ").tokens();
            // The key is missing or empty, which is allowed: this checks the names that are given,
            // not that they are given.
            if (words.empty())
                continue;
            // Only the first word is the name, so a value of "Click, 1" is looked up as "Click". A
            // failure does not end the loop, and one run reports all the wrong names of a section.
            EXPECT_EQ(assets->typeOf(words.front()), keys[i].type)
                << sectionName << " " << keys[i].key << " = " << words.front();
        }
    }
};

TEST_P(DialogDefinitionsTest, ScreenBuildsWithWhatItsCodeLooksUp)
{
    const Screen& screen = GetParam();
    ASSERT_EQ(dialogs->sections().count(screen.section), 1u) << "no section " << screen.section;
    IniSection& own = dialogs->section(screen.section);
    // The names may be parted by commas, blanks or line breaks, so a long list can run over
    // several lines of the definitions.
    const std::vector<std::string> names = StringTokenizer(own.value("Controls"), " ,\r\n\t").tokens();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names)
        if (!dialogs->section(name).value("Group").empty())
            radioGroups.insert(dialogs->section(name).value("Group"));

    IniBasedDialog dialog(dialogs.get(), screen.section, uiContext());
    // A name that leads to no control makes the numbers differ: 12 names and 11 controls mean that
    // one was not built.
    EXPECT_EQ(dialog.ownedControls.size(), names.size()) << "a control with an unknown Type";
    // The dialog's rectangle in the coordinates of the display, which is why it is compared with
    // the display's size. The controls further down are measured against the dialog instead.
    const Rect area = dialog.rect;
    EXPECT_GE(area.x, 0);
    EXPECT_GE(area.y, 0);
    EXPECT_LE(area.x + area.w, display->width);
    EXPECT_LE(area.y + area.h, display->height);

    expectAssets(own, screen.section, kDialogAssetKeys, std::size(kDialogAssetKeys));
    if (!own.value("Background").empty()) {
        ASSERT_TRUE(dialog.background.isSet());
        // The texture is asked for by its number, and a number alone does not prove that the image
        // could be loaded; the check on the next line does.
        const int background = dialog.background.currentTexture();
        ASSERT_TRUE(display->hasTexture(background)) << "the background does not load";
        // Background and dialog must have the same size, since the positions of the controls were
        // chosen on that picture.
        EXPECT_EQ(display->textureSize(background).width, area.w) << "the controls are placed on the background";
        EXPECT_EQ(display->textureSize(background).height, area.h);
    }

    for (const std::string& name : names) {
        // Adds the control's name to each failure message in this round of the loop.
        SCOPED_TRACE(name);
        IniSection& section = dialogs->section(name);
        expectAssets(section, name, kControlAssetKeys, std::size(kControlAssetKeys));
        // The same key means two things: for this type it is a file that the resource manager must
        // find, for the others the name of a skin. Checking it the wrong way would report a
        // correct definition as broken.
        if (section.value("Type") == "HighlightButton")
            EXPECT_TRUE(ResourceManager::exists(section.value("Highlight")));
        else
            expectAssets(section, name, kListHighlightKey, std::size(kListHighlightKey));
        // No control by this name: the remaining checks would read through a null pointer, so the
        // loop goes on with the next name.
        UIThing* built = control(dialog, name);
        if (!built)
            continue;
        EXPECT_GE(built->rect.x, 0);
        EXPECT_GE(built->rect.y, 0);
        EXPECT_GT(built->rect.w, 0);
        EXPECT_GT(built->rect.h, 0);
        // The position is relative to the dialog, so only the dialog's width counts and not its
        // place on the display. In a dialog 640 wide, a control at 600 with a width of 50 ends at
        // 650 and fails.
        EXPECT_LE(built->rect.x + built->rect.w, area.w) << "the control lies outside its dialog";
        EXPECT_LE(built->rect.y + built->rect.h, area.h);
    }

    for (const Lookup& wanted : screen.controls) {
        // Searched by name as the game code does it, which also finds a control that was listed
        // but given another name when built.
        UIThing* found = dialog.findChildByName(wanted.name);
        ASSERT_NE(found, nullptr) << wanted.name;
        EXPECT_TRUE(wanted.hasClass(found)) << wanted.name << " is not a " << wanted.className;
    }
    // The cast turns a missing control and a control of another class into the same null, so both
    // end in the one message.
    for (int id : screen.buttonIds)
        EXPECT_NE(dynamic_cast<Button*>(dialog.findChildById(id)), nullptr) << "no button with the id " << id;
    for (const DialogKey& key : screen.keys)
        EXPECT_EQ(upper(own.value(key.key)), upper(key.value)) << key.key;
    if (screen.defaultAndCancel) {
        EXPECT_NE(dialog.defaultButton, nullptr);
        EXPECT_NE(dialog.cancelButton, nullptr);
    }
}

// Clicks each label that names a box in its "For" key and compares the box before and after. The
// dialog is really shown and gets real mouse events, so the whole way from the click to the box is
// covered.
TEST_P(DialogDefinitionsTest, ALabelBesideACheckBoxClicksItsBox)
{
    const Screen& screen = GetParam();
    IniSection& own = dialogs->section(screen.section);
    const std::vector<std::string> names = StringTokenizer(own.value("Controls"), " ,\r\n\t").tokens();
    for (const std::string& name : names)
        if (!dialogs->section(name).value("Group").empty())
            radioGroups.insert(dialogs->section(name).value("Group"));
    IniBasedDialog dialog(dialogs.get(), screen.section, uiContext());
    dialog.show();
    // The captions the player reads as the boxes' own.
    const std::set<std::string> captions = {"lbl_Preview_Swap", "lbl_Preview_Rotate", "lbl_PlayScreen_ShowGrid",
                                            "lbl_Rules_DontShow"};
    for (const std::string& name : names) {
        // The name of the box that the label stands for; empty for the controls that stand for
        // none.
        const std::string target = dialogs->section(name).value("For");
        // The set holds captions from several screens, and only those on the present one are met
        // in this loop. For them the key is required, while for other controls it is merely
        // checked when it is there.
        if (captions.count(name)) {
            EXPECT_FALSE(target.empty()) << name << " stands for no box";
        }
        if (target.empty())
            continue;
        SCOPED_TRACE(name + " for " + target);
        auto* box = dynamic_cast<CheckButton*>(control(dialog, target));
        ASSERT_NE(box, nullptr) << "a label stands for a check box or radio button of its dialog";
        // Kept for each label separately, because an earlier click in this loop may already have
        // changed the box.
        const bool before = box->checked;
        const bool radio = dynamic_cast<RadioButton*>(box) != nullptr;
        clickOn(dialog, name);
        // The click only puts events in the queue; the update lets the dialog handle them.
        game->update();
        // A disabled box keeps its state. A radio button ends up checked even if it was checked
        // before, since a click cannot clear it. A check box flips, from false to true or back.
        const bool expected = !box->enabled ? before : (radio ? true : !before);
        EXPECT_EQ(box->checked, expected);
    }
    dialog.hide();
}

// Runs each modal screen as the game would and presses Escape from inside the run, then compares
// the result with the row's number: 0 for dlg_Options, -1 for dlg_Preview, 1 for dlg_Credits.
TEST_P(DialogDefinitionsTest, EscapeLeavesEveryModalScreenTheWayItsCaptionSays)
{
    const Screen& screen = GetParam();
    // The play screens have no modal result that could be compared.
    if (screen.escapeResult == kNotModal)
        GTEST_SKIP() << "not run modally";
    IniSection& own = dialogs->section(screen.section);
    const std::vector<std::string> names = StringTokenizer(own.value("Controls"), " ,\r\n\t").tokens();
    for (const std::string& name : names)
        if (!dialogs->section(name).value("Group").empty())
            radioGroups.insert(dialogs->section(name).value("Group"));
    // The rules are run by the game's own dialog class, which takes Escape
    // as going back.
    std::unique_ptr<IniBasedDialog> built =
        std::string(screen.section) == "dlg_Rules"
            ? std::make_unique<RulesDialog>(dialogs.get(), screen.section, uiContext())
            : std::make_unique<IniBasedDialog>(dialogs.get(), screen.section, uiContext());
    IniBasedDialog& dialog = *built;
    dialog.show();
    // The keys are pushed by a script that works while the modal run is going on, because
    // runDialogScreen does not return until the dialog has ended.
    ModalScript script(dialog, {[] {
        pushKey(true, SDLK_ESCAPE);
        pushKey(false, SDLK_ESCAPE);
    }});
    EXPECT_EQ(testing_support::runDialogScreen(dialog, &script), screen.escapeResult);
    dialog.hide();
}

/// Tab walks every focus stop of the screen; each control it reaches shows
/// the gold focus frame just inside its rectangle, with the dark line inside
/// the gold, and loses it when the focus moves on. A click ends the frames.
TEST_P(DialogDefinitionsTest, TabShowsTheFocusFrameOnEveryFocusableControl)
{
    const Screen& screen = GetParam();
    IniSection& own = dialogs->section(screen.section);
    const std::vector<std::string> names = StringTokenizer(own.value("Controls"), " ,\r\n\t").tokens();
    for (const std::string& name : names)
        if (!dialogs->section(name).value("Group").empty())
            radioGroups.insert(dialogs->section(name).value("Group"));
    IniBasedDialog dialog(dialogs.get(), screen.section, uiContext());
    dialog.show();
    game->update();
    // The order is taken once, after the dialog is shown, and gives both the number of Tab presses
    // and the number of controls that must have been reached.
    const std::vector<UIThing*> stops = FocusHandler::focusOrder(dialog);
    ASSERT_FALSE(stops.empty()) << "every screen has a control the keys reach";
    // Looks at one pixel in the middle of each side of a ring that lies inset pixels inside the
    // rectangle. For a control at 100, 50 of 40 by 20 and an inset of 1 these are 120, 51 and 120,
    // 68 and 101, 60 and 138, 60. The coordinates are those of the screen, so callers pass the
    // absolute rectangle.
    const auto ringAt = [this](const Rect& at, int inset, std::uint32_t colour) {
        const int x = at.x + inset;
        const int y = at.y + inset;
        const int w = at.w - 2 * inset;
        const int h = at.h - 2 * inset;
        return frameAt(x + w / 2, y) == colour && frameAt(x + w / 2, y + h - 1) == colour &&
               frameAt(x, y + h / 2) == colour && frameAt(x + w - 1, y + h / 2) == colour;
    };
    // A set, so that a control reached twice counts once and the sum after the loop comes out too
    // small.
    std::set<UIThing*> framed;
    UIThing* previous = nullptr;
    for (std::size_t step = 0; step < stops.size(); ++step) {
        pushKey(true, SDLK_TAB);
        pushKey(false, SDLK_TAB);
        game->update();
        game->update();
        UIThing* focused = ui().focusHandler.focusedWidget();
        ASSERT_NE(focused, nullptr);
        SCOPED_TRACE(focused->name);
        // Full screen and Window share one place; the game shows one of them.
        const auto place = [](const UIThing* control) {
            const Rect at = control->getAbsoluteRect();
            return std::make_tuple(at.x, at.y, at.w, at.h);
        };
        const bool samePlace = previous && place(previous) == place(focused);
        // The old control is checked for a leftover frame only if it could have had one and is not
        // the focused one again. If both share a place, the new frame lies on the very same pixels
        // and would be mistaken for the old.
        if (previous && previous != focused && previous->showsFocusFrame() && !samePlace) {
            EXPECT_FALSE(ringAt(previous->getAbsoluteRect(), 0, FocusFrame::kGold))
                << previous->name << " keeps no frame once the focus moved on";
        }
        // Set before the next check can cut the round short, so that a stop without a frame is
        // still the previous one in the next round.
        previous = focused;
        if (!focused->showsFocusFrame())
            continue;
        // The game shows one of two controls sharing a place: the other is
        // hidden for the look, as a later sibling would be drawn over it.
        std::vector<UIThing*> sharing;
        for (UIThing* other : FocusHandler::focusOrder(dialog))
            if (other != focused && other->visible && place(other) == place(focused))
                sharing.push_back(other);
        for (UIThing* other : sharing) {
            other->visible = false;
            // The place was last painted with the other control in it, so the focused one has to
            // be marked for painting again.
            focused->setDirty(true);
        }
        // The picture is still the old one after a control was hidden; without a new update the
        // ring would be looked for under the other control.
        if (!sharing.empty())
            game->update();
        const Rect at = focused->getAbsoluteRect();
        EXPECT_TRUE(ringAt(at, 0, FocusFrame::kGold)) << "the gold line just inside the control";
        EXPECT_TRUE(ringAt(at, 1, FocusFrame::kShade)) << "the dark line inside the gold";
        // Undone within the same round, so that the next Tab meets the dialog with all its
        // controls as the game would have them.
        for (UIThing* other : sharing) {
            other->visible = true;
            other->setDirty(true);
        }
        framed.insert(focused);
    }
    // Stops that show no frame are added by counting them. With 10 stops, 2 of them without a
    // frame, 8 must be in the set; if Tab had come to one twice and left another out, there would
    // be only 7.
    EXPECT_EQ(framed.size() + static_cast<std::size_t>(std::count_if(stops.begin(), stops.end(), [](UIThing* stop) {
                                  return !stop->showsFocusFrame();
                              })),
              stops.size())
        << "Tab reached every focus stop once";
    // After the loop this is the control that still has the focus, so its frame is the one on the
    // screen.
    if (previous && previous->showsFocusFrame()) {
        const Rect at = previous->getAbsoluteRect();
        // A press and release of the mouse in the corner of the screen, meant only to switch from
        // keys to mouse, not to use a control.
        pushButton(true, 0, 0);
        pushButton(false, 0, 0);
        game->update();
        game->update();
        EXPECT_FALSE(ringAt(at, 0, FocusFrame::kGold)) << "mouse play shows no frame";
    }
    dialog.hide();
}

INSTANTIATE_TEST_SUITE_P(GameScreens, DialogDefinitionsTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             // The section's name becomes the end of the test's name, such as
                             // dlg_Options, so a single screen can be picked with a test filter.
                             return std::string(info.param.section);
                         });

// A fixture without a parameter: the test below looks at the whole document once and not at one
// row of the table.
class DialogDocumentTest : public GameDataFixture {
};

// The other direction of the check: the tests above start from the table and look for the
// sections, this one starts from the sections and looks for the table's rows. A dialog added to
// the definitions alone is found here.
TEST_F(DialogDocumentTest, EveryDialogSectionIsAScreenThatTheDefinitionsTestCovers)
{
    std::set<std::string> covered;
    // Both sides are put in capitals, so a section written with other letter case still counts as
    // covered.
    for (const Screen& screen : kScreens)
        covered.insert(upper(screen.section));
    for (const auto& [name, section] : dialogs->sections()) {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test for a prefix: "dlg_Options" passes, and a control's section such as
        // "btn_MainMenu_Quit" is left out.
        if (upper(name).rfind("DLG_", 0) == 0) {
            EXPECT_EQ(covered.count(upper(name)), 1u) << name << " has no row in kScreens";
        }
    }
}

} // namespace
} // namespace testing_support

/*
 * Shows a mode's rules before a new game and stores the player's wish not to see them again.
 * wanted is asked first and reads the options file; afterHide writes to that same entry. One
 * dialog serves both modes, so the constructor dresses it afresh each time.
 */
#include "game/app/screens/RulesScreen.h"

#include "Core/Assets/AssetManager.h"
#include "Core/Assets/TextCatalogue.h"
#include "Core/Files/IniFile.h"
#include "UI/IniBasedDialog.h"
#include "UI/ToggleButton.h"
#include "game/app/OptionsFile.h"
#include "game/app/ScreenFlow.h"
#include "game/app/screens/FlowContext.h"
#include "game/library/ChooseModeDlg.h"

#include <utility>

namespace {

const char* const kDontShowName = "tgl_Rules_DontShow";
const char* const kPlaceRulesSkin = "skn_dlg_Rules_Place";
const char* const kSwapRulesSkin = "skn_dlg_Rules_Swap";
const char* const kRulesSwitchedOff = "1";

const char* dontShowKey(bool placeMode)
{
    return placeMode ? kDontShowPlaceKey : kDontShowSwapKey;
}

ToggleButton* dontShowToggle(DialogBox& rules)
{
    // The cast relies on the screen having been built on the flow's rules dialog, which is an
    // IniBasedDialog.
    return static_cast<IniBasedDialog&>(rules).control<ToggleButton>(kDontShowName);
}

} // namespace

void RulesDialog::keyPressed(const KeyEvent& event)
{
    // Taken before the base sees the key, so that Escape ends with kBack. With keyShortcuts off it
    // is passed on like other keys.
    if (event.key == SDLK_ESCAPE && keyShortcuts) {
        endModal(kBack);
        return;
    }
    IniBasedDialog::keyPressed(event);
}

RulesScreen::RulesScreen(FlowContext& flow, int modeId, Completion done)
    : DialogScreen(*flow.rules, std::move(done)), flow_(flow), placeMode_(modeId == ChooseModeDlg::kPlaceModeId)
{
    if (flow.services.assets) {
        flow.rules->background = flow.services.assets->getSkin(placeMode_ ? kPlaceRulesSkin : kSwapRulesSkin);
        flow.rules->setDirty(true);
    }
    // The shared dialog may still be ticked from an earlier showing, and that tick would switch
    // off this mode's rules too.
    if (ToggleButton* dontShow = dontShowToggle(dialog()))
        dontShow->setChecked(false);
}

bool RulesScreen::wanted(int modeId)
{
    IniFile options = loadOptions();
    const bool placeMode = modeId == ChooseModeDlg::kPlaceModeId;
    // Only "1" switches the rules off; any other value still shows them.
    return options.section(kShowRulesSection).value(dontShowKey(placeMode)) != kRulesSwitchedOff;
}

void RulesScreen::afterHide()
{
    ToggleButton* dontShow = dontShowToggle(dialog());
    if (!dontShow || !dontShow->checked || FlowContext::stopping() || dialog().result == RulesDialog::kBack)
        return;
    // Read afresh, so the other settings go back as the file now has them.
    IniFile options = loadOptions();
    options.section(kShowRulesSection).value(dontShowKey(placeMode_)) = kRulesSwitchedOff;
    std::string failure;
    if (!saveOptions(options, &failure))
        flow_.tellWriteFailure(messageOf(flow_.services.assets, "SettingsNotSaved", kSettingsNotSaved), failure);
}

/*
 * Builds a fresh credits dialog from the flow's dialog document, which must be loaded, and gives
 * it to the base.
 */
#include "game/app/screens/CreditsScreen.h"

#include "UI/IniBasedDialog.h"
#include "game/app/screens/FlowContext.h"

#include <memory>
#include <utility>

namespace {

const char* const kCreditsSection = "dlg_Credits";

} // namespace

CreditsScreen::CreditsScreen(FlowContext& flow, Completion done)
    : DialogScreen(std::make_unique<IniBasedDialog>(flow.dialogs.get(), kCreditsSection, flow.services), std::move(done))
{
}

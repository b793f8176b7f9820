#include "game/app/screens/OptionsScreen.h"

#include "game/app/OptionsDialog.h"
#include "game/app/screens/FlowContext.h"

#include <memory>
#include <utility>

namespace {

const char* const kOptionsSection = "dlg_Options";

} // namespace

OptionsScreen::OptionsScreen(FlowContext& flow, Completion done)
    : DialogScreen(std::make_unique<OptionsDialog>(flow.dialogs.get(), kOptionsSection, flow.game, flow.services),
                   std::move(done))
{
}

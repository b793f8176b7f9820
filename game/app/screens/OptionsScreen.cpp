/*
 * Wraps a newly made options dialog in a screen and, once it is hidden, passes a failed save on to
 * the flow.
 */
#include "game/app/screens/OptionsScreen.h"

#include "Core/Assets/TextCatalogue.h"
#include "game/app/OptionsDialog.h"
#include "game/app/OptionsFile.h"
#include "game/app/screens/FlowContext.h"

#include <memory>
#include <utility>

namespace {

const char* const kOptionsSection = "dlg_Options";

} // namespace

OptionsScreen::OptionsScreen(FlowContext& flow, Completion done)
    : DialogScreen(std::make_unique<OptionsDialog>(flow.dialogs.get(), kOptionsSection, flow.game, flow.services),
                   std::move(done)),
      flow_(flow)
{
}

void OptionsScreen::afterHide()
{
    // The cast holds because the constructor gives the base an OptionsDialog. An empty saveFailure
    // means there is nothing to report.
    const std::string& failure = static_cast<OptionsDialog&>(dialog()).saveFailure;
    if (!failure.empty())
        flow_.tellWriteFailure(messageOf(flow_.services.assets, "SettingsNotSaved", kSettingsNotSaved), failure);
}

#include "game/app/screens/CannotOpenScreen.h"

#include "UI/IniBasedDialog.h"
#include "game/app/ScreenFlow.h"
#include "game/app/screens/FlowContext.h"
#include "game/puzzle/Picture.h"

#include <memory>
#include <utility>

namespace {

const char* const kCannotOpenSection = "dlg_CannotOpen";
const char* const kCannotOpenMessageName = "lbl_CannotOpen_Message";

std::unique_ptr<IniBasedDialog> buildDialog(FlowContext& flow, const std::string& pictureName,
                                            const std::string& failure)
{
    auto dialog = std::make_unique<IniBasedDialog>(flow.dialogs.get(), kCannotOpenSection, flow.services);
    if (UIThing* message = dialog->control<UIThing>(kCannotOpenMessageName))
        message->setText(kCannotOpenText + Picture::failureInWords(pictureName, failure));
    return dialog;
}

} // namespace

CannotOpenScreen::CannotOpenScreen(FlowContext& flow, const std::string& pictureName,
                                   const std::string& failure, Completion done)
    : DialogScreen(buildDialog(flow, pictureName, failure), std::move(done))
{
}

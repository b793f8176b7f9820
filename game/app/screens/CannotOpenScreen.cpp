/*
 * Builds one dialog for a message text and hands it to the DialogScreen base. Both screens go
 * through buildDialog: CannotOpenScreen first joins a lead in the player's language to the failure
 * put in words by Picture, while MessageScreen takes its text ready made. showUntold turns the
 * failures queued in the flow into such screens and empties the queue.
 */
#include "game/app/screens/CannotOpenScreen.h"

#include "Core/Assets/TextCatalogue.h"
#include "UI/IniBasedDialog.h"
#include "game/app/ScreenFlow.h"
#include "game/app/screens/FlowContext.h"
#include "UI/ScreenStack.h"
#include "game/puzzle/Picture.h"

#include <memory>
#include <utility>

namespace {

const char* const kCannotOpenSection = "dlg_CannotOpen";
const char* const kCannotOpenMessageName = "lbl_CannotOpen_Message";

std::unique_ptr<IniBasedDialog> buildDialog(FlowContext& flow, const std::string& text)
{
    auto dialog = std::make_unique<IniBasedDialog>(flow.dialogs.get(), kCannotOpenSection, flow.services);
    // When control gives null the dialog is still returned, only without this text.
    if (UIThing* message = dialog->control<UIThing>(kCannotOpenMessageName))
        message->setText(text);
    return dialog;
}

/// The message's start in the player's language and the blank after it,
/// which a catalogue's value loses to the trimming of INI values.
std::string leadOf(FlowContext& flow)
{
    std::string lead = messageOf(flow.services.assets, "CannotOpen", kCannotOpenText);
    if (!lead.empty() && lead.back() != ' ')
        lead += ' ';
    return lead;
}

} // namespace

CannotOpenScreen::CannotOpenScreen(FlowContext& flow, const std::string& pictureName,
                                   const std::string& failure, Completion done)
    : DialogScreen(buildDialog(flow, leadOf(flow) + Picture::failureInWords(pictureName, failure)),
                   std::move(done))
{
}

MessageScreen::MessageScreen(FlowContext& flow, const std::string& message, Completion done)
    : DialogScreen(buildDialog(flow, message), std::move(done))
{
}

void MessageScreen::showUntold(FlowContext& flow, ScreenStack& stack)
{
    // On a stop the messages are dropped, so that no dialog is put in the way of leaving.
    if (FlowContext::stopping()) {
        flow.untoldFailures.clear();
        return;
    }
    // The last screen pushed lies on top, so the queue is walked backwards: with A and then B
    // queued, B is pushed first and A is read first.
    for (auto message = flow.untoldFailures.rbegin(); message != flow.untoldFailures.rend(); ++message)
        stack.push(std::make_unique<MessageScreen>(flow, *message));
    flow.untoldFailures.clear();
}

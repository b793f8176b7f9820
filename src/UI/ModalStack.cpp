/*
 * Keeps non-owned dialog pointers in running order, the back of the deque being the top. Dialogs
 * are matched by address and never dereferenced here.
 */
#include "UI/ModalStack.h"

#include <algorithm>

void ModalStack::push(DialogBox* dialog)
{
    if (dialog)
        dialogs_.push_back(dialog);
}

void ModalStack::pop()
{
    if (!dialogs_.empty())
        dialogs_.pop_back();
}

// Erases the first match only, wherever it lies; the order of the others stays.
bool ModalStack::remove(DialogBox* dialog)
{
    const auto found = std::find(dialogs_.begin(), dialogs_.end(), dialog);
    if (found == dialogs_.end())
        return false;
    dialogs_.erase(found);
    return true;
}

DialogBox* ModalStack::top() const
{
    return dialogs_.empty() ? nullptr : dialogs_.back();
}

bool ModalStack::contains(const DialogBox* dialog) const
{
    return std::find(dialogs_.begin(), dialogs_.end(), dialog) != dialogs_.end();
}

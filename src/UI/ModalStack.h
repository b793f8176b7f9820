#pragma once

#include <cstddef>
#include <deque>

class DialogBox;

/// The dialogs running modally, bottom first; the top one takes all input
/// and every one is painted above the screens, bottom to top. The dialogs
/// are not owned. A dialog is on the stack at most once as long as it is
/// pushed only while it is not there (DialogBox::beginModal and finishModal
/// pair up).
class ModalStack {
public:
    using const_iterator = std::deque<DialogBox*>::const_iterator;

    /// Puts dialog on top; null is ignored.
    void push(DialogBox* dialog);
    /// Takes the top dialog off; nothing when the stack is empty.
    void pop();
    /// Takes dialog off wherever it is; false when it is not there.
    bool remove(DialogBox* dialog);
    void clear() { dialogs_.clear(); }
    /// Exchanges the dialogs of the two stacks: sets the dialogs running
    /// now aside, and brings them back.
    void swap(ModalStack& other) { dialogs_.swap(other.dialogs_); }

    /// The top dialog, or null.
    DialogBox* top() const;
    bool contains(const DialogBox* dialog) const;
    bool empty() const { return dialogs_.empty(); }
    std::size_t size() const { return dialogs_.size(); }
    /// Bottom to top.
    const_iterator begin() const { return dialogs_.begin(); }
    const_iterator end() const { return dialogs_.end(); }

private:
    std::deque<DialogBox*> dialogs_;
};

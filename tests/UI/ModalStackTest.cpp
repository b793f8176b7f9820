/*
 * Checks the stack of open dialogs as an ordered list of bare pointers: the dialogs live in a
 * local struct and the stack merely refers to them. Iteration runs from the bottom to the top, so
 * one list of names states the whole order.
 */
#include "UI/DialogBox.h"
#include "UI/ModalStack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> names(const ModalStack& stack)
{
    std::vector<std::string> out;
    for (const DialogBox* dialog : stack)
        out.push_back(dialog->name);
    return out;
}

struct Dialogs {
    Dialogs()
    {
        a.name = "a";
        b.name = "b";
        c.name = "c";
    }
    DialogBox a, b, c;
};

} // namespace

TEST(ModalStack, PushPopAndRemoveKeepTheOrderBottomFirst)
{
    // Declared before the stack, so the dialogs outlive the pointers to them.
    Dialogs d;
    ModalStack stack;
    EXPECT_EQ(stack.top(), nullptr);
    stack.pop();
    EXPECT_TRUE(stack.empty()) << "popping an empty stack changes nothing";

    stack.push(&d.a);
    stack.push(nullptr);
    stack.push(&d.b);
    stack.push(&d.c);
    EXPECT_EQ(names(stack), (std::vector<std::string>{"a", "b", "c"})) << "null is not pushed";
    EXPECT_EQ(stack.top(), &d.c);

    EXPECT_TRUE(stack.remove(&d.b));
    EXPECT_FALSE(stack.remove(&d.b)) << "a dialog that is not there is not removed";
    EXPECT_FALSE(stack.contains(&d.b));
    EXPECT_EQ(names(stack), (std::vector<std::string>{"a", "c"}));

    stack.pop();
    EXPECT_EQ(stack.top(), &d.a);
    EXPECT_EQ(stack.size(), 1u);
}

TEST(ModalStack, SwapSetsTheRunningDialogsAsideAndBringsThemBack)
{
    Dialogs d;
    ModalStack running;
    running.push(&d.a);
    running.push(&d.b);
    ModalStack aside;
    running.swap(aside);
    EXPECT_TRUE(running.empty());
    running.push(&d.c);
    EXPECT_EQ(running.top(), &d.c);

    // c has to go before the swap back; otherwise it would be set aside in its turn and aside
    // would not end up empty.
    running.pop();
    running.swap(aside);
    EXPECT_EQ(names(running), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(aside.empty());
}

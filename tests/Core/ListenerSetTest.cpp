#include "Core/ListenerSet.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <string>

namespace {

struct Listener {
    virtual ~Listener() = default;
    virtual void told(int /*value*/) {}
};

/// Writes "name:value" when told; may add or remove another listener of the
/// set while it is told.
struct Recorder : Listener {
    Recorder(std::string ownName, std::ostringstream& out) : name(std::move(ownName)), trace(out) {}
    void told(int value) override
    {
        trace << name << ":" << value << " ";
        if (removes)
            set->remove(removes);
        if (adds)
            set->add(adds);
    }
    std::string name;
    std::ostringstream& trace;
    zel::ListenerSet<Listener>* set = nullptr;
    Listener* removes = nullptr;
    Listener* adds = nullptr;
};

TEST(ListenerSet, HoldsEachListenerOnceAndTellsOverACopy)
{
    std::ostringstream trace;
    zel::ListenerSet<Listener> set;
    Recorder first("a", trace), second("b", trace), late("c", trace);
    // Set order is pointer order; the trace is sorted by the recorders' order.
    Recorder* low = &first < &second ? &first : &second;
    Recorder* high = low == &first ? &second : &first;
    set.add(low);
    set.add(low);
    set.add(high);
    set.add(nullptr);
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(set.count(low), 1u);

    // The first one told removes the second and adds a third: this round
    // still tells the second, and the third only from the next round on.
    low->set = &set;
    low->removes = high;
    low->adds = &late;
    set.notify(&Listener::told, 7);
    EXPECT_EQ(trace.str(), low->name + ":7 " + high->name + ":7 ");
    EXPECT_EQ(set.count(high), 0u);
    EXPECT_EQ(set.count(&late), 1u);

    set.clear();
    EXPECT_TRUE(set.empty());
    trace.str("");
    set.notify(&Listener::told, 8);
    EXPECT_EQ(trace.str(), "");
}

} // namespace

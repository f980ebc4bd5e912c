// What a program keeps beside the engine (engine::StateSlots, engine::RuntimeLocal) is made on first
// use in a runtime, is that runtime's own, and goes with it, last made first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/StateSlots.h"
#include "engine/runtime/Runtime.h"

using engine::Runtime;
using engine::RuntimeLocal;

namespace {

std::vector<std::string> gone;

// A value that says when it goes; `then` is reached for from its destructor.
struct Noted {
    std::string name = "?";
    RuntimeLocal<Noted>* then = nullptr;
    ~Noted() {
        gone.push_back(name);
        if (then) then->Get().name = "late";
    }
};

RuntimeLocal<Noted> first, second, third;
RuntimeLocal<int> counter;

TEST(StateSlots, AValueIsTheRuntimesOwnAndANewRuntimeStartsWithNone) {
    {
        Runtime one;
        ++*counter;
        ++*counter;
        EXPECT_EQ(*counter, 2);
        {
            Runtime inner;
            EXPECT_EQ(*counter, 0) << "a runtime alive under another has its own";
            ++*counter;
        }
        EXPECT_EQ(*counter, 2) << "the outer one's comes back as it was";
    }
    Runtime next;
    EXPECT_EQ(counter.Peek(), nullptr) << "nothing made yet in this runtime";
    EXPECT_EQ(*counter, 0);
}

TEST(StateSlots, SlotsGoWithTheRuntimeLastMadeFirst) {
    gone.clear();
    {
        Runtime r;
        second->name = "second";
        first->name = "first";
        third->name = "third";
        EXPECT_TRUE(gone.empty());
    }
    EXPECT_EQ(gone, (std::vector<std::string>{"third", "first", "second"}));
}

TEST(StateSlots, ASlotReachedForWhileTheSlotsGoIsMadeAndFreedToo) {
    gone.clear();
    {
        Runtime r;
        second->name = "second";
        first->name = "first";
        second->then = &first;  // goes after `first` and asks for it again
    }
    EXPECT_EQ(gone, (std::vector<std::string>{"first", "second", "late"}));
}

}  // namespace

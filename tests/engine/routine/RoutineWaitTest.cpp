// Routines that wait on other routines: when they go on, chains, ended and reused routines, and the
// stops of one host among many.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

struct Host : Component {};

std::vector<std::string> events;

void Frame() {
    FrameLoop::Step(1.0f / 60);
}

void Note(const std::string& what) {
    events.push_back(what + "@" + std::to_string(Time::FrameCount()));
}

struct Guard {
    std::string tag;
    ~Guard() { events.push_back(tag + " locals destroyed"); }
};

// Waits the given frames, then notes its tag.
Routine CoFrames(int frames, std::string tag) {
    Guard g{tag};
    for (int i = 0; i < frames; ++i) co_await WaitForFrame{};
    Note(tag);
}

Routine CoForever(std::string tag) {
    Guard g{tag};
    for (;;) co_await WaitForFrame{};
}

Routine CoAwaitHandle(RoutineHandle target, std::string tag) {
    co_await target;
    Note(tag);
}

// Notes its first step, then one a second.
Routine CoSlow(std::string tag) {
    for (;;) {
        Note(tag);
        co_await WaitForSeconds{1.0f};
    }
}

// Notes every step it runs in: any step after the one it waits in.
Routine CoEveryStep(std::string tag) {
    for (;;) {
        Note(tag);
        co_await WaitForSeconds{0};
    }
}

// Notes every step it runs in, one a frame.
Routine CoTicks(std::string tag) {
    for (;;) {
        Note(tag);
        co_await WaitForFrame{};
    }
}

Host* MakeHost(const char* name) {
    return GameObject::Create(name)->AddComponent<Host>();
}

int Count(const std::string& event) {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
}

class RoutineWaits : public ::testing::Test {
  protected:
    void SetUp() override {
        events.clear();
        a = MakeHost("A");
        b = MakeHost("B");
        Frame();  // frame 1
    }
    Host* a = nullptr;
    Host* b = nullptr;
};

// How the awaited routine (a CoForever or, for "finishes", a CoFrames of two frames on host B, started
// in frame 1) comes to its end, and the frame in which its waiter on host A goes on.
struct EndCase {
    const char* name;
    std::function<void(Host* b, RoutineHandle target)> end;  // run after frame 1; null: it finishes
    int wokenAt;
};

Routine CoStopsItselfNextFrame(Host* self, RoutineHandle* own) {
    Guard g{"target"};
    co_await WaitForFrame{};
    self->StopCoroutine(*own);
    co_await WaitForFrame{};  // ends here, without running on
    Note("not reached");
}

TEST_F(RoutineWaits, AWaiterGoesOnWhenTheAwaitedRoutineEnds) {
    const EndCase cases[] = {
        // It ends inside frame 3's step: whoever waits for it goes on in that step.
        {"finishes", nullptr, 3},
        // Stopped from outside between frames 1 and 2: the waiter goes on at the next step.
        {"stopped by handle", [](Host* b, RoutineHandle t) { b->StopCoroutine(t); }, 2},
        {"stopped by name", [](Host* b, RoutineHandle) { b->StopCoroutine("CoForever"); }, 2},
        {"stopped with all of its host's", [](Host* b, RoutineHandle) { b->StopAllCoroutines(); }, 2},
        {"host destroyed at once", [](Host* b, RoutineHandle) { DestroyImmediate(&b->GetGameObject()); }, 2},
        // Destroyed at the end of frame 2: the waiter goes on at frame 3's step.
        {"host destroyed at the end of the frame",
         [](Host* b, RoutineHandle) { Destroy(&b->GetGameObject()); }, 3},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        Host* target = MakeHost("B");
        RoutineHandle awaited = c.end ? target->StartCoroutine(CoForever("target"))
                                      : target->StartCoroutine(CoFrames(2, "target"));
        const int64_t start = Time::FrameCount();
        RoutineHandle waiter = a->StartCoroutine(CoAwaitHandle(awaited, "woken"));
        EXPECT_TRUE(waiter.IsRunning());
        if (c.end) c.end(target, awaited);
        for (int i = 0; i < 4; ++i) Frame();
        EXPECT_FALSE(awaited.IsRunning());
        EXPECT_FALSE(waiter.IsRunning());
        EXPECT_EQ(Count("woken@" + std::to_string(start + c.wokenAt - 1)), 1);
        EXPECT_EQ(std::count_if(events.begin(), events.end(),
                                [](const std::string& e) { return e.rfind("woken", 0) == 0; }),
                  1);
        EXPECT_EQ(Count("target locals destroyed"), 1);
    }
}

TEST_F(RoutineWaits, ARoutineThatStopsItselfWakesItsWaitersInTheSameStep) {
    RoutineHandle own;
    own = b->StartCoroutine(CoStopsItselfNextFrame(b, &own));
    a->StartCoroutine(CoAwaitHandle(own, "woken"));
    Frame();  // frame 2: it stops itself and ends when it suspends
    EXPECT_FALSE(own.IsRunning());
    EXPECT_EQ(events, (std::vector<std::string>{"target locals destroyed", "woken@2"}));
}

TEST_F(RoutineWaits, EveryWaiterOfARoutineGoesOn) {
    RoutineHandle target = b->StartCoroutine(CoFrames(1, "target"));
    for (const char* w : {"w1", "w2", "w3"}) a->StartCoroutine(CoAwaitHandle(target, w));
    b->StartCoroutine(CoAwaitHandle(target, "w4"));  // one on the awaited routine's own host
    Frame();                                         // frame 2
    for (const char* w : {"w1", "w2", "w3", "w4"}) EXPECT_EQ(Count(std::string(w) + "@2"), 1) << w;
    EXPECT_EQ(RoutineScheduler::Get().RunningCount(), 0u);
}

Routine CoC() {
    co_await WaitForFrame{};
    co_await WaitForFrame{};
    Note("C");
}
Routine CoB() {
    co_await CoC();
    Note("B");
}
Routine CoA() {
    co_await CoB();
    Note("A");
}

TEST_F(RoutineWaits, AChainOfNestedRoutinesUnwindsInTheStepTheLastEnds) {
    a->StartCoroutine(CoA());
    EXPECT_EQ(RoutineScheduler::Get().RunningCount(), 3u);
    Frame();
    EXPECT_TRUE(events.empty());
    Frame();  // frame 3
    EXPECT_EQ(events, (std::vector<std::string>{"C@3", "B@3", "A@3"}));
    EXPECT_EQ(RoutineScheduler::Get().RunningCount(), 0u);
}

TEST_F(RoutineWaits, AChainOfHandlesAcrossHostsUnwindsWhenItsEndIsDestroyed) {
    Host* c = MakeHost("C");
    RoutineHandle hc = c->StartCoroutine(CoForever("C"));
    RoutineHandle hb = b->StartCoroutine(CoAwaitHandle(hc, "B"));
    RoutineHandle ha = a->StartCoroutine(CoAwaitHandle(hb, "A"));
    DestroyImmediate(&c->GetGameObject());
    EXPECT_FALSE(hc.IsRunning());
    EXPECT_TRUE(hb.IsRunning());  // goes on at the next step
    Frame();                      // frame 2: B goes on and ends, and A with it
    EXPECT_EQ(events, (std::vector<std::string>{"C locals destroyed", "B@2", "A@2"}));
    EXPECT_FALSE(ha.IsRunning());
}

TEST_F(RoutineWaits, StoppingTheMiddleOfAChainFreesTheFirstAndLeavesTheLast) {
    RoutineHandle hc = b->StartCoroutine(CoFrames(3, "C"));
    RoutineHandle hb = b->StartCoroutine(CoAwaitHandle(hc, "B"));
    a->StartCoroutine(CoAwaitHandle(hb, "A"));
    b->StopCoroutine(hb);
    Frame();  // frame 2
    EXPECT_EQ(events, (std::vector<std::string>{"A@2"}));
    EXPECT_TRUE(hc.IsRunning());
    Frame();
    Frame();  // frame 4: C ends, and the stopped B does not go on
    EXPECT_EQ(events, (std::vector<std::string>{"A@2", "C@4", "C locals destroyed"}));
}

TEST_F(RoutineWaits, AWaiterWhoseHostIsDestroyedIsNotWokenLater) {
    RoutineHandle target = b->StartCoroutine(CoFrames(2, "target"));
    RoutineHandle waiter = a->StartCoroutine(CoAwaitHandle(target, "woken"));
    DestroyImmediate(&a->GetGameObject());
    EXPECT_FALSE(waiter.IsRunning());
    Frame();
    Frame();  // frame 3: the target ends with no one left to wake
    EXPECT_EQ(events, (std::vector<std::string>{"target@3", "target locals destroyed"}));
    EXPECT_EQ(RoutineScheduler::Get().RunningCount(), 0u);
}

// How a routine can already be over when it is awaited; the awaiting routine then goes on at once.
Routine CoNoWait() {
    Note("sub");
    co_return;
}
Routine CoAwaitSubThatEndsAtOnce() {
    co_await CoNoWait();
    Note("woken");
}

TEST_F(RoutineWaits, AwaitingARoutineThatHasAlreadyEndedGoesOnAtOnce) {
    struct Case {
        const char* name;
        std::function<RoutineHandle(Host*)> make;  // the handle to await, made on host B
    };
    const Case cases[] = {
        {"finished", [](Host* b) { return b->StartCoroutine(CoNoWait()); }},
        {"stopped",
         [](Host* b) {
             RoutineHandle h = b->StartCoroutine(CoForever("target"));
             b->StopCoroutine(h);
             return h;
         }},
        {"host destroyed",
         [](Host* b) {
             Host* other = MakeHost("Other");
             RoutineHandle h = other->StartCoroutine(CoForever("target"));
             DestroyImmediate(&other->GetGameObject());
             (void)b;
             return h;
         }},
        {"empty handle", [](Host*) { return RoutineHandle{}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoutineHandle h = c.make(b);
        events.clear();
        RoutineHandle waiter = a->StartCoroutine(CoAwaitHandle(h, "woken"));
        EXPECT_EQ(events, (std::vector<std::string>{"woken@1"}));
        EXPECT_FALSE(waiter.IsRunning());
    }
    events.clear();
    a->StartCoroutine(CoAwaitSubThatEndsAtOnce());
    EXPECT_EQ(events, (std::vector<std::string>{"sub@1", "woken@1"}));
}

TEST_F(RoutineWaits, AHandleOfAnEndedRoutineNeitherStopsNorAwaitsTheOneAfterIt) {
    // The ended routine's place goes to the next one started; its old handle must not reach it.
    RoutineHandle old = b->StartCoroutine(CoFrames(1, "old"));
    Frame();  // frame 2: it ends
    ASSERT_FALSE(old.IsRunning());
    RoutineHandle next = b->StartCoroutine(CoTicks("next"));
    EXPECT_NE(old, next);
    EXPECT_FALSE(old.IsRunning());
    b->StopCoroutine(old);
    RoutineScheduler::Get().Stop(old.id);
    EXPECT_TRUE(next.IsRunning());
    events.clear();
    a->StartCoroutine(CoAwaitHandle(old, "woken"));
    EXPECT_EQ(events, (std::vector<std::string>{"woken@2"}));
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"woken@2", "next@3"}));
}

TEST_F(RoutineWaits, ARoutineInTheSlotOfAStoppedWaiterIsNotWokenInItsStead) {
    RoutineHandle target = b->StartCoroutine(CoFrames(2, "target"));
    RoutineHandle waiter = a->StartCoroutine(CoAwaitHandle(target, "woken"));
    a->StopCoroutine(waiter);
    RoutineHandle slow = a->StartCoroutine(CoSlow("slow"));  // takes the stopped waiter's place
    Frame();
    Frame();  // frame 3: the target ends with no one to wake; the slow routine waits for its second
    EXPECT_EQ(events, (std::vector<std::string>{"slow@1", "target@3", "target locals destroyed"}));
    EXPECT_TRUE(slow.IsRunning());
}

// Stops the routine after it in the order of starting and starts one that may take its place, which
// would be ready in this very step if it were reached.
Routine CoStopAndReplace(Host* host, RoutineHandle* victim) {
    co_await WaitForFrame{};
    host->StopCoroutine(*victim);
    *victim = host->StartCoroutine(CoEveryStep("replacement"));
}

TEST_F(RoutineWaits, ARoutineStartedInTheStepInTheSlotOfOneStoppedThereWaitsForTheNextFrame) {
    RoutineHandle victim;
    a->StartCoroutine(CoStopAndReplace(a, &victim));
    victim = a->StartCoroutine(CoForever("victim"));
    Frame();  // frame 2
    EXPECT_EQ(events, (std::vector<std::string>{"victim locals destroyed", "replacement@2"}));
    Frame();
    EXPECT_EQ(Count("replacement@3"), 1);
    EXPECT_EQ(Count("replacement@2"), 1);
}

// The routines of three hosts, of every kind of wait: StopAll of any one of them ends its own routines
// only, and the others go on.
TEST_F(RoutineWaits, StopAllOfOneHostLeavesTheOtherHostsRoutinesRunning) {
    for (int stopped = 0; stopped < 3; ++stopped) {
        SCOPED_TRACE("stopped host " + std::to_string(stopped));
        const std::vector<Host*> hosts = {MakeHost("H0"), MakeHost("H1"), MakeHost("H2")};
        std::vector<std::vector<RoutineHandle>> handles(3);
        for (int h = 0; h < 3; ++h) handles[h].push_back(hosts[h]->StartCoroutine(CoForever("forever")));
        for (int h = 0; h < 3; ++h) {
            const std::string n = std::to_string(h);
            handles[h].push_back(hosts[h]->StartCoroutine(CoTicks("ticks" + n)));
            handles[h].push_back(hosts[h]->StartCoroutine(CoAwaitHandle(handles[h][0], "own" + n)));
            // Waits on the first routine of the host before it.
            handles[h].push_back(
                hosts[h]->StartCoroutine(CoAwaitHandle(handles[(h + 2) % 3][0], "other" + n)));
        }
        const size_t before = RoutineScheduler::Get().RunningCount();
        hosts[stopped]->StopAllCoroutines();
        EXPECT_EQ(RoutineScheduler::Get().RunningCount(), before - handles[stopped].size());
        for (int h = 0; h < 3; ++h)
            for (RoutineHandle r : handles[h]) EXPECT_EQ(r.IsRunning(), h != stopped) << "host " << h;

        events.clear();
        Frame();
        const std::string now = "@" + std::to_string(Time::FrameCount());
        const int after = (stopped + 1) % 3;  // its last routine waits on the stopped host's first
        for (int h = 0; h < 3; ++h) {
            const std::string n = std::to_string(h);
            EXPECT_EQ(Count("ticks" + n + now), h == stopped ? 0 : 1) << "host " << h;
            EXPECT_EQ(Count("other" + n + now), h == after ? 1 : 0) << "host " << h;
            EXPECT_EQ(Count("own" + n + now), 0) << "host " << h;
            EXPECT_EQ(handles[h][0].IsRunning(), h != stopped);
            EXPECT_EQ(handles[h][3].IsRunning(), h != stopped && h != after);
        }
        for (Host* host : hosts) DestroyImmediate(&host->GetGameObject());
        EXPECT_EQ(RoutineScheduler::Get().RunningCount(), 0u);
        Frame();
    }
}

TEST_F(RoutineWaits, StopByNameStopsThatNameOnThatHostOnly) {
    RoutineHandle aTicks = a->StartCoroutine(CoTicks("a"));
    RoutineHandle aForever = a->StartCoroutine(CoForever("a"));
    RoutineHandle bTicks1 = b->StartCoroutine(CoTicks("b1"));
    RoutineHandle bForever = b->StartCoroutine(CoForever("b"));
    RoutineHandle bTicks2 = b->StartCoroutine(CoTicks("b2"));
    b->StopCoroutine("CoTicks");
    EXPECT_FALSE(bTicks1.IsRunning());
    EXPECT_FALSE(bTicks2.IsRunning());
    EXPECT_TRUE(bForever.IsRunning());
    EXPECT_TRUE(aTicks.IsRunning());
    EXPECT_TRUE(aForever.IsRunning());
}

// Ends a routine of its own host from its locals' destructor, and starts one there.
struct StopsOnTheWayOut {
    Host* host;
    RoutineHandle other;
    ~StopsOnTheWayOut() {
        host->StopCoroutine(other);
        host->StartCoroutine(CoForever("late"));
    }
};
Routine CoStopsOnTheWayOut(Host* host, RoutineHandle other) {
    StopsOnTheWayOut s{host, other};
    for (;;) co_await WaitForFrame{};
}

TEST_F(RoutineWaits, StopAllEndsRoutinesThatTheEndingOnesStartOnTheSameHost) {
    RoutineHandle other = b->StartCoroutine(CoForever("other"));
    b->StartCoroutine(CoStopsOnTheWayOut(b, other));
    RoutineHandle onA = a->StartCoroutine(CoForever("a"));
    b->StopAllCoroutines();
    EXPECT_FALSE(other.IsRunning());
    EXPECT_EQ(RoutineScheduler::Get().RunningCount(), 1u) << "only host A's routine is left";
    EXPECT_TRUE(onA.IsRunning());
    EXPECT_EQ(Count("late locals destroyed"), 1);
}

}  // namespace

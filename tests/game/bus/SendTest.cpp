/*
 * Exercises the message bus Send, which keeps an ordered handler list per SendType and calls the
 * handlers synchronously with the sender's payload. Much of it concerns changes made while a
 * message is being delivered: a delivery works on the handlers present when it began, removals and
 * additions count from the next message, and nested or failing deliveries must leave the lists
 * usable. The rest covers handler identity, payload errors, the trace, receivers that die while
 * registered, and the MsgRegistration handles that unregister by themselves. Most tests record
 * calls in one shared log and compare its order.
 */
#include "game/bus/Send.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Trace.h"
#include "engine/object/Object.h"
#include "engine/runtime/FrameLoop.h"

namespace scour {
namespace {

// A receiver that writes its name into a shared log and then runs an optional action.
struct Handler {
    std::string name;
    // Borrowed from the fixture and used without a check, so it must be set before the first
    // message arrives; Make does that.
    std::vector<std::string>* log = nullptr;
    std::function<void(const Payload&)> action;
    // Holds payload addresses for comparison only. The payloads belong to the sender and may be
    // gone once the send returns.
    std::vector<const Payload*> seen;

    void On(const Payload& objs) {
        // The name is logged before the action runs, so a handler that throws or sends again still
        // appears at its own place in the order.
        log->push_back(name);
        seen.push_back(&objs);
        if (action) action(objs);
    }
    // A second operation on the same receiver, for the tests that tell handlers apart by
    // operation.
    void Other(const Payload&) { log->push_back(name + ".Other"); }

    // Each call builds a new callback, but receiver and operation are the same and so the
    // callbacks compare equal. That is why tests can unregister with a fresh Cb() instead of
    // keeping the first one.
    BroadcastCallBack Cb() { return BroadcastCallBack::Of<&Handler::On>(this); }
};

// Owns the shared log and the handlers, so both outlive the local variables and registration
// handles of a test body.
class SendTest : public ::testing::Test {
  protected:
    Handler& Make(const std::string& name) {
        handlers.push_back(std::make_unique<Handler>());
        handlers.back()->name = name;
        handlers.back()->log = &log;
        return *handlers.back();
    }
    // Hands over the log and leaves it empty, so each check sees only the calls made since the
    // previous one.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    // Each handler has its own allocation: the references returned by Make, and the addresses kept
    // by the bus, stay valid when this vector grows.
    std::vector<std::unique_ptr<Handler>> handlers;
};

using Names = std::vector<std::string>;

TEST_F(SendTest, DeliversInRegistrationOrderOnceEachWithTheSenderPayload) {
    Handler& a = Make("a");
    Handler& b = Make("b");
    Handler& other = Make("other");
    // b is registered before a although a was made first, so the expected order can only come from
    // registration.
    Send::RegisterMsg(SendType::GoldChange, b.Cb());
    Send::RegisterMsg(SendType::GoldChange, a.Cb());
    Send::RegisterMsg(SendType::ScoreChange, other.Cb());

    const Payload payload{5, 105};
    Send::SendMsg(SendType::GoldChange, payload);
    EXPECT_EQ(TakeLog(), (Names{"b", "a"}));
    ASSERT_EQ(a.seen.size(), 1u);
    ASSERT_EQ(b.seen.size(), 1u);
    // The same address means that handlers read the sender's own payload and not a copy.
    EXPECT_EQ(a.seen[0], &payload);
    EXPECT_EQ(b.seen[0], &payload);

    Send::SendMsg(SendType::OnGameStart);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(SendTest, HandlerIdentityIsReceiverAndOperation) {
    Handler& a = Make("a");
    Handler& b = Make("b");
    Send::RegisterMsg(SendType::GetTool, a.Cb());
    Send::RegisterMsg(SendType::GetTool, a.Cb());  // again: ignored
    Send::RegisterMsg(SendType::GetTool, BroadcastCallBack::Of<&Handler::Other>(&a));
    Send::RegisterMsg(SendType::GetTool, b.Cb());
    // Three entries: a with On, a with Other, and b with On. The repeated registration of a added
    // nothing.
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::GetTool), 3u);

    Send::SendMsg(SendType::GetTool);
    EXPECT_EQ(TakeLog(), (Names{"a", "a.Other", "b"}));

    // Removes just the one pair; a stays registered through Other.
    Send::UnregisterMsg(SendType::GetTool, a.Cb());
    Send::SendMsg(SendType::GetTool);
    EXPECT_EQ(TakeLog(), (Names{"a.Other", "b"}));
}

struct Base {
    virtual ~Base() = default;
    int calls = 0;
    void On(const Payload&) { ++calls; }
};
// Stands before Base in Derived, so that on the usual layouts the Base part does not start at the
// address of the whole object. A comparison of raw, unconverted addresses would then see two
// receivers.
struct Padding {
    virtual ~Padding() = default;
    int pad = 0;
};
struct Derived : Padding, Base {};

TEST_F(SendTest, BaseOperationOfDerivedReceiverComparesEqualHoweverSpelled) {
    Derived d;
    Base* asBase = &d;
    // Names the operation through Base and the receiver through Derived; the next line does the
    // reverse. Both mean the same call on the same Base part, so the second is a duplicate and one
    // send counts one call.
    Send::RegisterMsg(SendType::HideDir, BroadcastCallBack::Of<&Base::On>(&d));
    Send::RegisterMsg(SendType::HideDir, BroadcastCallBack::Of<&Derived::On>(asBase));
    Send::SendMsg(SendType::HideDir);
    EXPECT_EQ(d.calls, 1);
    // Removal works with a spelling that differs from both registrations, so the count stays at 1
    // after the next send.
    Send::UnregisterMsg(SendType::HideDir, BroadcastCallBack::Of<&Base::On>(asBase));
    Send::SendMsg(SendType::HideDir);
    EXPECT_EQ(d.calls, 1);
}

TEST_F(SendTest, UnregisteringItselfDuringDeliveryCompletesThisMessageOnly) {
    Handler& a = Make("a");
    Handler& b = Make("b");
    // Removes the entry that is being called at this moment. The walk must neither skip b nor lose
    // its place because of it.
    a.action = [&](const Payload&) { Send::UnregisterMsg(SendType::PutDownTool, a.Cb()); };
    Send::RegisterMsg(SendType::PutDownTool, a.Cb());
    Send::RegisterMsg(SendType::PutDownTool, b.Cb());

    Send::SendMsg(SendType::PutDownTool);
    EXPECT_EQ(TakeLog(), (Names{"a", "b"}));
    Send::SendMsg(SendType::PutDownTool);
    EXPECT_EQ(TakeLog(), (Names{"b"}));
}

TEST_F(SendTest, HandlerRegisteredDuringDeliveryFirstHearsTheNextMessage) {
    Handler& a = Make("a");
    Handler& b = Make("b");
    // Enough new handlers that the list must grow while it is being walked.
    std::vector<Handler*> late;
    for (int i = 0; i < 20; ++i) late.push_back(&Make("late" + std::to_string(i)));
    a.action = [&](const Payload&) {
        // Twenty additions are likely to reallocate the list, so a delivery that held on to
        // iterators or references into it would break here.
        for (Handler* h : late) Send::RegisterMsg(SendType::InitTexture, h->Cb());
    };
    Send::RegisterMsg(SendType::InitTexture, a.Cb());
    Send::RegisterMsg(SendType::InitTexture, b.Cb());

    Send::SendMsg(SendType::InitTexture);
    // None of the twenty is called yet, although they were in the list before b was reached.
    EXPECT_EQ(TakeLog(), (Names{"a", "b"}));

    Send::SendMsg(SendType::InitTexture);  // a registers them again: no duplicates
    // The second message reaches 22 handlers: a and b first, then the late ones in the order they
    // were added, each of them once.
    Names expected{"a", "b"};
    for (Handler* h : late) expected.push_back(h->name);
    EXPECT_EQ(TakeLog(), expected);
}

TEST_F(SendTest, LaterHandlerRemovedDuringDeliveryStillHearsThisMessage) {
    Handler& a = Make("a");
    Handler& b = Make("b");
    Handler& c = Make("c");
    // b has not been called yet when a removes it, but it was registered when the message was sent
    // and so still hears it.
    a.action = [&](const Payload&) { Send::UnregisterMsg(SendType::ChangeCa, b.Cb()); };
    Send::RegisterMsg(SendType::ChangeCa, a.Cb());
    Send::RegisterMsg(SendType::ChangeCa, b.Cb());
    Send::RegisterMsg(SendType::ChangeCa, c.Cb());

    Send::SendMsg(SendType::ChangeCa, {"Up"});
    EXPECT_EQ(TakeLog(), (Names{"a", "b", "c"}));
    Send::SendMsg(SendType::ChangeCa, {"Up"});
    EXPECT_EQ(TakeLog(), (Names{"a", "c"}));
}

TEST_F(SendTest, RemovedAndRegisteredAgainDuringDeliveryIsReachedOnceNowAndOnceNext) {
    Handler& a = Make("a");
    Handler& b = Make("b");
    a.action = [&](const Payload&) {
        // Leaves b with an old entry that is still due for this message and a new one that is not.
        // Calling both would log b twice, calling neither would lose it.
        Send::UnregisterMsg(SendType::ChangeCa, b.Cb());
        Send::RegisterMsg(SendType::ChangeCa, b.Cb());
    };
    Send::RegisterMsg(SendType::ChangeCa, a.Cb());
    Send::RegisterMsg(SendType::ChangeCa, b.Cb());

    Send::SendMsg(SendType::ChangeCa, {"Up"});
    EXPECT_EQ(TakeLog(), (Names{"a", "b"}));
    Send::SendMsg(SendType::ChangeCa, {"Up"});
    EXPECT_EQ(TakeLog(), (Names{"a", "b"}));
    // The old entries have been cleared away; two rounds of removing and adding leave a and b and
    // no more.
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::ChangeCa), 2u);
}

TEST_F(SendTest, NestedSendsCompleteBeforeTheOuterDeliveryGoesOn) {
    // The rubbish-bin request: the controller asks, the window answers with a message of its own.
    Handler& controller = Make("controller");
    Handler& window = Make("window");
    Handler& after = Make("after");
    engine::Vec2 answer{};
    // The answer is sent from inside the handler, so the controller has run before this call
    // returns.
    window.action = [&](const Payload&) { Send::SendMsg(SendType::GetImgPos, {engine::Vec2(120, 40)}); };
    controller.action = [&](const Payload& objs) { answer = Arg(objs, 0).AsVec2(); };
    Send::RegisterMsg(SendType::SetImgPos, window.Cb());
    Send::RegisterMsg(SendType::SetImgPos, after.Cb());
    Send::RegisterMsg(SendType::GetImgPos, controller.Cb());

    Send::SendMsg(SendType::SetImgPos);
    // window logs itself and sends, controller logs and stores the answer, and only then does the
    // outer delivery go on to after.
    EXPECT_EQ(TakeLog(), (Names{"window", "controller", "after"}));
    EXPECT_EQ(answer, engine::Vec2(120, 40));
}

TEST_F(SendTest, NestedSendOfTheSameTypeKeepsEachSnapshot) {
    Handler& a = Make("a");
    Handler& b = Make("b");
    int depth = 0;
    a.action = [&](const Payload&) {
        // Only the very first call sends again. The counter keeps rising, so the later calls of a
        // do not recurse.
        if (depth++ == 0) Send::SendMsg(SendType::GetTool);
    };
    // b leaves during the inner delivery; the outer one had not reached it yet.
    b.action = [&](const Payload&) { Send::UnregisterMsg(SendType::GetTool, b.Cb()); };
    Send::RegisterMsg(SendType::GetTool, a.Cb());
    Send::RegisterMsg(SendType::GetTool, b.Cb());

    Send::SendMsg(SendType::GetTool);
    // In order: a from the outer send, a and b from the inner one, then b from the outer snapshot,
    // although b had already unregistered.
    EXPECT_EQ(TakeLog(), (Names{"a", "a", "b", "b"}));
    Send::SendMsg(SendType::GetTool);
    EXPECT_EQ(TakeLog(), (Names{"a"}));
}

TEST_F(SendTest, FailingHandlerEndsTheDeliveryReachesTheSenderAndLeavesTheBusWorking) {
    Handler& a = Make("a");
    Handler& b = Make("b");
    Handler& c = Make("c");
    bool fail = true;
    a.action = [&](const Payload&) {
        // Comes before the throw on purpose: a removal is then pending when the exception passes
        // through the bus, and it must still be carried out.
        Send::UnregisterMsg(SendType::OnGameOver, c.Cb());
        if (fail) throw std::runtime_error("boom");
    };
    Send::RegisterMsg(SendType::OnGameOver, a.Cb());
    Send::RegisterMsg(SendType::OnGameOver, b.Cb());
    Send::RegisterMsg(SendType::OnGameOver, c.Cb());

    EXPECT_THROW(Send::SendMsg(SendType::OnGameOver, {true}), std::runtime_error);
    EXPECT_EQ(TakeLog(), (Names{"a"}));
    // The entry removed during the failed delivery is dropped on the way out.
    EXPECT_EQ(Send::Instance().StoredCount(SendType::OnGameOver), 2u);

    fail = false;
    Send::SendMsg(SendType::OnGameOver, {true});
    EXPECT_EQ(TakeLog(), (Names{"a", "b"}));

    // With no delivery running any more, removal and registration act at once.
    Send::UnregisterMsg(SendType::OnGameOver, b.Cb());
    Send::RegisterMsg(SendType::OnGameOver, c.Cb());
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::OnGameOver), 2u);
    // The action of a unregisters c once more during this send, but c was registered when the
    // message went out and still hears it.
    Send::SendMsg(SendType::OnGameOver, {true});
    EXPECT_EQ(TakeLog(), (Names{"a", "c"}));
}

TEST_F(SendTest, FailureInANestedDeliveryUnwindsBothLevels) {
    Handler& outer = Make("outer");
    Handler& outerLater = Make("outerLater");
    Handler& inner = Make("inner");
    bool fail = true;
    // The failure starts one level down, so the exception passes through two running deliveries
    // before it reaches the test.
    outer.action = [&](const Payload&) { Send::SendMsg(SendType::GetImgPos, {engine::Vec2()}); };
    inner.action = [&](const Payload& objs) {
        if (fail) Arg(objs, 0).AsString();  // a Vec2 read as a string
    };
    Send::RegisterMsg(SendType::SetImgPos, outer.Cb());
    Send::RegisterMsg(SendType::SetImgPos, outerLater.Cb());
    Send::RegisterMsg(SendType::GetImgPos, inner.Cb());

    EXPECT_THROW(Send::SendMsg(SendType::SetImgPos), std::runtime_error);
    EXPECT_EQ(TakeLog(), (Names{"outer", "inner"}));
    // The complete second round shows that both types count as idle again and that no handler was
    // lost.
    fail = false;
    Send::SendMsg(SendType::SetImgPos);
    EXPECT_EQ(TakeLog(), (Names{"outer", "inner", "outerLater"}));
}

TEST_F(SendTest, TypesWithoutHandlersAndUnknownHandlersDoNothing) {
    Handler& a = Make("a");
    Send::SendMsg(SendType::SignChane);
    Send::SendMsg(SendType::RoleChange, {1});
    Send::UnregisterMsg(SendType::RoleChange, a.Cb());
    // Neither sending nor unregistering creates a list for a type; only a registration does.
    EXPECT_FALSE(Send::Instance().HasList(SendType::RoleChange));

    Send::RegisterMsg(SendType::TimeUpdate, a.Cb());
    // The receiver is known but the operation is not, so nothing is removed; the next line takes
    // out the real entry.
    Send::UnregisterMsg(SendType::TimeUpdate, BroadcastCallBack::Of<&Handler::Other>(&a));
    Send::UnregisterMsg(SendType::TimeUpdate, a.Cb());
    Send::SendMsg(SendType::TimeUpdate);
    EXPECT_TRUE(TakeLog().empty());
    // The emptied list stays.
    EXPECT_TRUE(Send::Instance().HasList(SendType::TimeUpdate));
    EXPECT_EQ(Send::Instance().HandlerCount(SendType::TimeUpdate), 0u);
}

TEST_F(SendTest, PayloadReadErrorsSurfaceAtTheSenderWithAClearMessage) {
    Handler& reader = Make("reader");
    // The handler keeps a reference to this function, so each part below can swap the read without
    // registering again. It must be set before the first send, because calling an empty
    // std::function throws.
    std::function<void(const Payload&)> read;
    reader.action = [&](const Payload& objs) { read(objs); };
    Send::RegisterMsg(SendType::GradeChange, reader.Cb());

    // Turns the outcome of one send into text. Only runtime_error is caught, so another exception
    // type would fail the test instead of passing as a message.
    auto messageOf = [&](const Payload& objs) -> std::string {
        try {
            Send::SendMsg(SendType::GradeChange, objs);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "no failure";
    };

    // Reads the second element, so a payload of one element is already too short.
    read = [](const Payload& objs) { Arg(objs, 1).AsInt(); };
    EXPECT_EQ(messageOf({1}), "payload has 1 element(s), element 1 is missing");
    EXPECT_EQ(messageOf(EmptyPayload()), "payload has 0 element(s), element 1 is missing");
    // The element exists but has the wrong type; the message names both the expected type and the
    // value found.
    EXPECT_EQ(messageOf({1, "two"}), "payload element: expected int, got string \"two\"");
    EXPECT_EQ(messageOf({1, 2}), "no failure");
}

// Keeps a trace open on a temporary file for as long as it lives, and removes the file at the end
// even when an assertion leaves the test early.
class TraceFile {
  public:
    TraceFile() {
        // The address of this object is part of the name, so two of them alive in one process do
        // not write to the same file.
        path = std::filesystem::temp_directory_path() /
               ("scour_send_trace_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".jsonl");
        EXPECT_TRUE(engine::Trace::Open(path.string()));
    }
    ~TraceFile() {
        // Closed before the removal, since some platforms refuse to delete an open file. After
        // Lines this is a second Close, which must do no harm.
        engine::Trace::Close();
        std::filesystem::remove(path);
    }
    std::vector<nlohmann::json> Lines() {
        // Ends the trace first, so the file is complete when it is read. Sends made after this
        // call are no longer recorded in it.
        engine::Trace::Close();
        std::vector<nlohmann::json> out;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }

  private:
    std::filesystem::path path;
};

TEST_F(SendTest, EverySendIsTracedWithItsTypeAndPayload) {
    Handler& a = Make("a");
    Send::RegisterMsg(SendType::ChangeTwoImage, a.Cb());
    engine::Object canvas("Canvas");

    TraceFile trace;
    // Mixes the kinds of payload element. A SendType with a name is traced by that name, while 99
    // has none and appears as a number; an object appears as its name and a null pointer as null.
    Send::SendMsg(SendType::ChangeTwoImage,
                  {"fly", 0.1f, 3, false, engine::Vec2(1.5f, -2), engine::Vec3(0, 1, 2), SendType::GetCanvas,
                   static_cast<SendType>(99), &canvas, nullptr});
    Send::SendMsg(SendType::SignChane);  // no handlers: still traced
    const auto lines = trace.Lines();

    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "send");
    EXPECT_EQ(lines[0]["type"], "ChangeTwoImage");
    // The float 0.1f must be written in its short form: widened to double it would be about
    // 0.100000001 and would not equal the parsed 0.1.
    EXPECT_EQ(lines[0]["payload"],
              nlohmann::json::parse(R"(["fly", 0.1, 3, false, [1.5, -2.0], [0.0, 1.0, 2.0],
                                                             "GetCanvas", 99, "Canvas", null])"));
    EXPECT_EQ(lines[1]["type"], "SignChane");
    // A send without a payload is traced as an empty array, not as null, so a reader of the trace
    // can treat all lines alike.
    EXPECT_EQ(lines[1]["payload"], nlohmann::json::array());
    EXPECT_EQ(TakeLog(), (Names{"a"}));
}

// A component that hears the bus and writes into a shared log; it never unregisters by itself.
struct Listener : engine::Component {
    // Borrowed, and set by AddListener after the component is made; no message may arrive before
    // that.
    std::vector<std::string>* log = nullptr;
    std::string name;
    void On(const Payload&) { log->push_back(name); }
    BroadcastCallBack Cb() { return BroadcastCallBack::Of<&Listener::On>(this); }
};

Listener* AddListener(engine::GameObject& go, const std::string& name, std::vector<std::string>& log) {
    // The game object takes ownership and the returned pointer is only borrowed: it ends with the
    // component or its object. The cast holds because the component was made as a Listener on this
    // very line.
    auto* l = static_cast<Listener*>(go.AddComponent(std::make_unique<Listener>()));
    l->name = name;
    l->log = &log;
    return l;
}

TEST_F(SendTest, AComponentDestroyedWithoutUnregisteringIsNeverCalledAndIsDropped) {
    // Destroyed at once, at the end of the frame, and with its object: in each case the handler goes
    // without the component having unregistered (before, the bus called into freed memory).
    struct Case {
        // Names the case in failure messages through SCOPED_TRACE.
        const char* how;
        std::function<void(engine::GameObject&, Listener&)> destroy;
    };
    const Case cases[] = {
        {"DestroyImmediate(component)",
         [](engine::GameObject&, Listener& l) { engine::DestroyImmediate(&l); }},
        {"DestroyImmediate(object)",
         [](engine::GameObject& go, Listener&) { engine::DestroyImmediate(&go); }},
        {"Destroy(object) + end of frame",
         [](engine::GameObject& go, Listener&) {
             engine::Destroy(&go);
             // Destroy only marks the object; the step runs the frame to its end, where the object
             // really goes.
             engine::FrameLoop::Step(1.0f / 60);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        engine::GameObject* go = engine::GameObject::Create("Hud");
        Listener* dead = AddListener(*go, "dead", log);
        engine::GameObject* keeper = engine::GameObject::Create("Keeper");
        Listener* alive = AddListener(*keeper, "alive", log);
        Send::RegisterMsg(SendType::ScoreChange, dead->Cb());
        Send::RegisterMsg(SendType::ScoreChange, alive->Cb());

        c.destroy(*go, *dead);
        // The dead receiver is no longer counted even before a send has had the chance to clear
        // its entry away.
        EXPECT_EQ(Send::Instance().HandlerCount(SendType::ScoreChange), 1u);
        Send::SendMsg(SendType::ScoreChange, {1});
        EXPECT_EQ(TakeLog(), (Names{"alive"}));
        // Checked after the send, because that is when the entry itself must have left the list.
        EXPECT_EQ(Send::Instance().StoredCount(SendType::ScoreChange), 1u) << "the dead entry is dropped";

        // Empties the list for the next case, whose counts of 1 would otherwise include this
        // listener.
        Send::UnregisterMsg(SendType::ScoreChange, alive->Cb());
        engine::DestroyImmediate(keeper);
        engine::FrameLoop::Step(1.0f / 60);
    }
}

TEST_F(SendTest, AReceiverDestroyedByAnEarlierHandlerOfTheSameSendIsSkipped) {
    engine::GameObject* go = engine::GameObject::Create("Window");
    Listener* victim = AddListener(*go, "victim", log);
    Handler& killer = Make("killer");
    // Destroys the window while the victim is still due for this very message. A living handler
    // removed here would be called, but a destroyed one must be skipped. The pointer is dead
    // afterwards, so this action may run only once.
    killer.action = [go](const Payload&) { engine::DestroyImmediate(go); };
    Send::RegisterMsg(SendType::GoldChange, killer.Cb());
    Send::RegisterMsg(SendType::GoldChange, victim->Cb());

    Send::SendMsg(SendType::GoldChange, {1});
    EXPECT_EQ(TakeLog(), (Names{"killer"}));
    Send::UnregisterMsg(SendType::GoldChange, killer.Cb());
    // With the killer unregistered nothing remains, which shows that the victim's entry was
    // dropped as well.
    EXPECT_EQ(Send::Instance().StoredCount(SendType::GoldChange), 0u);
}

TEST_F(SendTest, ARegistrationHandleUnregistersWhenItGoesAndMovesWithItsHolder) {
    Handler& a = Make("a");
    Handler& b = Make("b");
    // Lives longer than the block below, so the handle moved into it keeps a registered while the
    // one of b ends with the block.
    std::vector<MsgRegistration> held;
    {
        MsgRegistration first = Send::Register(SendType::RoleChange, a.Cb());
        EXPECT_TRUE(first.Active());
        held.push_back(std::move(first));
        EXPECT_FALSE(first.Active())
            << "a moved-from handle must not unregister";  // NOLINT(bugprone-use-after-move)
        MsgRegistration scoped = Send::Register(SendType::RoleChange, b.Cb());
        Send::SendMsg(SendType::RoleChange, {1});
        EXPECT_EQ(TakeLog(), (Names{"a", "b"}));
    }
    Send::SendMsg(SendType::RoleChange, {1});
    EXPECT_EQ(TakeLog(), (Names{"a"})) << "b's handle went out of scope";

    // A second handle for a handler already registered is empty, so ending it leaves the first alone.
    MsgRegistration duplicate = Send::Register(SendType::RoleChange, a.Cb());
    EXPECT_FALSE(duplicate.Active());
    // Resetting an empty handle must not fall back to removing a by its callback, which would
    // silently end the registration held above.
    duplicate.Reset();
    Send::SendMsg(SendType::RoleChange, {1});
    EXPECT_EQ(TakeLog(), (Names{"a"}));

    // Ended during a delivery, it behaves as UnregisterMsg: a later handler still hears this message.
    MsgRegistration later = Send::Register(SendType::RoleChange, b.Cb());
    // Destroys the handle of the handler that is running. Nothing else keeps a registered, because
    // the duplicate was empty, so the next message reaches b alone.
    a.action = [&held](const Payload&) { held.clear(); };
    Send::SendMsg(SendType::RoleChange, {1});
    EXPECT_EQ(TakeLog(), (Names{"a", "b"}));
    Send::SendMsg(SendType::RoleChange, {1});
    EXPECT_EQ(TakeLog(), (Names{"b"}));
}

TEST_F(SendTest, AHandleThatOutlivesItsObjectLeavesTheNextObjectAtThatAddressAlone) {
    // Two components of the same type made one after the other often share an address: ending the
    // first one's handle after it died must not end the second one's registration.
    engine::GameObject* go = engine::GameObject::Create("Window");
    Listener* first = AddListener(*go, "first", log);
    // Deliberately kept past the death of its receiver; the handle must know its own registration
    // by more than the receiver's address.
    MsgRegistration stale = Send::Register(SendType::GoldChange, first->Cb());
    engine::DestroyImmediate(first);
    engine::FrameLoop::Step(1.0f / 60);  // frees its memory
    // May or may not get the old address. The expectations hold either way, but the reused address
    // is the case that matters.
    Listener* second = AddListener(*go, "second", log);
    MsgRegistration fresh = Send::Register(SendType::GoldChange, second->Cb());
    EXPECT_TRUE(fresh.Active());
    // If the handle removed by receiver and operation alone, a reused address would make it take
    // out the second listener, and the log below would be empty.
    stale.Reset();
    Send::SendMsg(SendType::GoldChange, {1});
    EXPECT_EQ(TakeLog(), (Names{"second"}));
    // Ended while its listener is still alive, before the object and the component on it are
    // destroyed.
    fresh.Reset();
    engine::DestroyImmediate(go);
}

}  // namespace
}  // namespace scour

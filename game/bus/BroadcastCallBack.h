#pragma once
// A message handler: a receiver and one of its member operations taking the payload. Two handlers are
// equal exactly when both are the same, so the pair that registered also unregisters:
//
//   Send::RegisterMsg(SendType::OnGameStart, BroadcastCallBack::Of<&PlayerMgr::OnGameStart>(this));
//
// Three words, no allocation: the receiver's address, a small function that calls the operation and,
// when the receiver is a runtime object (its class derives from engine::Object: components, game
// objects), the object's handle. The bus looks the handle up before each call and drops a handler
// whose object is gone, so a component destroyed without unregistering is never called; a plain
// receiver must unregister before it goes.
#include <type_traits>

#include "engine/log/Assert.h"
#include "engine/object/Object.h"
#include "game/bus/Value.h"

namespace scour {

namespace detail {
template <class M>
struct HandlerTraits;
template <class C>
struct HandlerTraits<void (C::*)(const Payload&)> {
    using Receiver = C;
};
template <class C>
struct HandlerTraits<void (C::*)(const Payload&) const> {
    using Receiver = const C;
};
template <class C>
struct HandlerTraits<void (C::*)(const Payload&) noexcept> {
    using Receiver = C;
};
template <class C>
struct HandlerTraits<void (C::*)(const Payload&) const noexcept> {
    using Receiver = const C;
};
}  // namespace detail

class BroadcastCallBack {
  public:
    // The receiver's class is the class of the operation, so a derived object registered through a
    // base's operation compares equal however the pointer was spelled.
    template <auto Method>
    static BroadcastCallBack Of(typename detail::HandlerTraits<decltype(Method)>::Receiver* receiver) {
        using R = typename detail::HandlerTraits<decltype(Method)>::Receiver;
        SCOUR_ASSERT(receiver, "BroadcastCallBack::Of needs a receiver: was it called on an empty object?");
        BroadcastCallBack cb;
        cb.receiver = const_cast<std::remove_const_t<R>*>(receiver);
        cb.call = [](void* r, const Payload& objs) { (static_cast<R*>(r)->*Method)(objs); };
        if constexpr (std::is_base_of_v<engine::Object, R>) cb.object = receiver->Handle();
        return cb;
    }

    // A handler that calls nothing: the value of an empty holder, never registered.
    static BroadcastCallBack None() { return BroadcastCallBack(); }

    void operator()(const Payload& objs) const { call(receiver, objs); }
    const void* Receiver() const { return receiver; }

    // Whether the receiver is a runtime object, whose handle the bus checks before each call.
    bool Tracked() const { return object.index != 0; }
    // The receiver object's handle; empty for a plain receiver.
    engine::ObjectHandle Handle() const { return object; }
    // False once a runtime object receiver is destroyed; always true for a plain receiver.
    bool Alive() const { return !Tracked() || engine::Object::Resolve(object) != nullptr; }

    // Receiver and operation; the handle only tells apart a receiver from a dead one that had the same
    // address (see SameReceiverObject).
    bool operator==(const BroadcastCallBack& o) const { return receiver == o.receiver && call == o.call; }
    bool SameReceiverObject(const BroadcastCallBack& o) const { return object == o.object; }

  private:
    BroadcastCallBack() = default;

    void* receiver = nullptr;
    void (*call)(void*, const Payload&) = nullptr;
    engine::ObjectHandle object;  // index 0: a plain receiver
};

static_assert(std::is_trivially_copyable_v<BroadcastCallBack>);
// Two words and the handle, nothing more (three words on a 64-bit machine).
static_assert(sizeof(BroadcastCallBack) <= 2 * sizeof(void*) + sizeof(engine::ObjectHandle));

}  // namespace scour

#pragma once
// A message handler: a receiver and one of its member operations taking the payload. Two handlers are
// equal exactly when both are the same, so the pair that registered also unregisters:
//
//   Send::RegisterMsg(SendType::OnGameStart, BroadcastCallBack::Of<&PlayerMgr::OnGameStart>(this));
//
// Two words, no allocation: the receiver's address and a small function that calls the operation.
#include <cassert>
#include <type_traits>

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
        assert(receiver && "BroadcastCallBack::Of needs a receiver: was it called on an empty object?");
        BroadcastCallBack cb;
        cb.receiver = const_cast<std::remove_const_t<R>*>(receiver);
        cb.call = [](void* r, const Payload& objs) { (static_cast<R*>(r)->*Method)(objs); };
        return cb;
    }

    void operator()(const Payload& objs) const { call(receiver, objs); }
    const void* Receiver() const { return receiver; }

    bool operator==(const BroadcastCallBack& o) const { return receiver == o.receiver && call == o.call; }

  private:
    BroadcastCallBack() = default;

    void* receiver = nullptr;
    void (*call)(void*, const Payload&) = nullptr;
};

static_assert(std::is_trivially_copyable_v<BroadcastCallBack>);

}  // namespace scour

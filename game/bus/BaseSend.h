#pragma once
// A synchronous broadcast bus keyed by TKey. Sending calls every handler of the key, in order of
// registration, before it returns.
//
// Delivery goes over the handlers as they were when the send began, without copying them. A send
// walks only the entries that existed when it began (new ones are appended, so they wait for the next
// message), and an unregistered entry is not dropped while any delivery runs over its list: it is
// stamped with the moment of its removal, and a send skips exactly the entries removed before it
// began. So a handler removed during a delivery still hears the current message if it had not been
// reached. Stamped entries are dropped when the last delivery over their list ends. Iteration is by
// index because the list may grow (and reallocate) while a handler runs.
//
// A handler whose receiver is a runtime object is dropped once the object is destroyed, as if it had
// unregistered at that moment, and is never called after. The object table counts the objects that
// left it: a send that finds the count as the list last saw it checks no handle at all; otherwise it
// drops the dead entries first, and while any object dies during its delivery it checks each tracked
// handler before calling it.
//
// A failure (exception) in a handler is not caught here: it ends that delivery and reaches the sender;
// the delivery counters are restored on the way out.
#include <cstdint>
#include <limits>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/log/Trace.h"
#include "engine/object/Object.h"
#include "game/bus/BroadcastCallBack.h"
#include "game/bus/Value.h"
#include "game/core/EnumNames.h"
#include "game/core/Singleton.h"

namespace scour {

template <class TKey, class TSelf>
class BaseSend : public Singleton<TSelf> {
  public:
    // False when the handler was registered for the key already (nothing changes then).
    bool BaseRegisterMsg(TKey _type, BroadcastCallBack _callback) {
        HandlerList& list = ListOf(_type);
        for (size_t i = 0; i < list.callbacks.size(); ++i) {
            if (list.removed[i] != LIVE || !(list.callbacks[i] == _callback)) continue;
            if (list.callbacks[i].SameReceiverObject(_callback)) return false;
            // The entry of a destroyed object that lived at the same address: the new one replaces it.
            Remove(list, i);
            break;
        }
        list.anyTracked |= _callback.Tracked();
        list.removed.push_back(LIVE);
        try {
            list.callbacks.push_back(_callback);
        } catch (...) {
            list.removed.pop_back();
            throw;
        }
        return true;
    }

    void BaseUnregisterMsg(TKey _type, BroadcastCallBack _callback) {
        HandlerList* list = Find(_type);
        if (!list) return;
        for (size_t i = 0; i < list->callbacks.size(); ++i) {
            // The object's handle too: a holder that outlived its object must not end the registration
            // of a new object at the same address.
            if (list->removed[i] == LIVE && list->callbacks[i] == _callback &&
                list->callbacks[i].SameReceiverObject(_callback)) {
                Remove(*list, i);
                return;  // a list holds a handler at most once
            }
        }
    }

    void BaseSendMsg(TKey _type, const Payload& _objs) {
        if constexpr (NamedEnum<TKey>) {
            if (engine::Trace::Enabled()) [[unlikely]]
                TraceSend(_type, _objs);
        }
        HandlerList* list = Find(_type);
        if (!list || list->callbacks.empty()) return;
        const engine::ObjectTable* objects = list->anyTracked ? engine::Object::Table() : nullptr;
        // Read after every call: an object may die during the send. A list of plain receivers reads a
        // counter that never moves.
        static constexpr uint64_t NO_RELEASES = 0;
        const uint64_t& releases = objects ? objects->ReleaseCounter() : NO_RELEASES;
        const uint64_t released = releases;
        if (objects && list->seenReleases != released) DropDead(*list, *objects, released);
        const size_t count = list->callbacks.size();  // entries appended from now on hear the next message
        DeliveryScope scope(*list);
        if (!list->hasRemoved) [[likely]] {
            // With nothing stamped when the send begins, every entry it walks hears it: removals from
            // now on come after its beginning.
            for (size_t i = 0; i < count; ++i) {
                // Read in place: the call takes its words before it runs, and the handler may grow the list.
                const BroadcastCallBack& callback = list->callbacks[i];
                if (releases != released && IsDead(*objects, callback)) [[unlikely]] {
                    Stamp(*list, i);  // destroyed by an earlier handler of this send
                    continue;
                }
                callback(_objs);
            }
            return;
        }
        const uint64_t begun = clock;
        for (size_t i = 0; i < count; ++i) {
            if (list->removed[i] <= begun) continue;
            const BroadcastCallBack& callback = list->callbacks[i];
            if (releases != released && IsDead(*objects, callback)) [[unlikely]] {
                Stamp(*list, i);
                continue;
            }
            callback(_objs);
        }
    }

    // Handlers currently registered for the key (not counting those removed during a delivery, nor
    // those whose object is destroyed).
    size_t HandlerCount(TKey _type) const {
        const HandlerList* list = Find(_type);
        size_t n = 0;
        if (list)
            for (size_t i = 0; i < list->callbacks.size(); ++i)
                n += list->removed[i] == LIVE && list->callbacks[i].Alive();
        return n;
    }
    // Entries the key's list holds, including removed ones waiting for the running deliveries to end
    // and those of destroyed objects that no send has met yet.
    size_t StoredCount(TKey _type) const {
        const HandlerList* list = Find(_type);
        return list ? list->callbacks.size() : 0;
    }
    // Whether the key ever had a handler registered (its list is never dropped).
    bool HasList(TKey _type) const { return Find(_type) != nullptr; }

  protected:
    BaseSend() = default;

  private:
    // Out of line, so that a send without a trace keeps a small frame.
    [[gnu::noinline, gnu::cold]] static void TraceSend(TKey _type, const Payload& _objs) {
        engine::Trace::Write("send", {{"type", EnumName(_type)}, {"payload", ToJson(_objs)}});
    }

    static constexpr uint64_t LIVE = std::numeric_limits<uint64_t>::max();
    // Enumeration keys below this value are also found through a plain array, which spares every send
    // the hash table's division.
    static constexpr int64_t DIRECT_LIMIT = 256;

    // The handlers side by side, so that a send walks one contiguous array; the removal stamps in a
    // parallel one, read only by sends that begin while some entry is stamped.
    struct HandlerList {
        std::vector<BroadcastCallBack> callbacks;
        std::vector<uint64_t> removed;  // stamp of the removal, LIVE while registered
        int delivering = 0;             // deliveries running over this list (nested sends)
        bool hasRemoved = false;        // stamped entries wait for the last delivery to end
        bool anyTracked = false;        // some receiver was a runtime object
        uint64_t seenReleases = 0;  // the object table's release count when dead entries were last dropped
    };

    void Stamp(HandlerList& list, size_t i) {
        if (list.removed[i] != LIVE) return;
        list.removed[i] = ++clock;
        list.hasRemoved = true;
    }

    static bool IsDead(const engine::ObjectTable& objects, const BroadcastCallBack& cb) {
        return cb.Tracked() && objects.Resolve(cb.Handle()) == nullptr;
    }

    // Drops (or, during a delivery, stamps) the entries whose object is gone.
    void DropDead(HandlerList& list, const engine::ObjectTable& objects, uint64_t released) {
        list.seenReleases = released;
        const auto dead = [&objects](const BroadcastCallBack& cb) { return IsDead(objects, cb); };
        if (list.delivering > 0) {
            for (size_t i = 0; i < list.callbacks.size(); ++i)
                if (dead(list.callbacks[i])) Stamp(list, i);
            return;
        }
        size_t kept = 0;
        for (size_t i = 0; i < list.callbacks.size(); ++i) {
            if (dead(list.callbacks[i])) continue;
            list.callbacks[kept] = list.callbacks[i];
            list.removed[kept] = list.removed[i];
            ++kept;
        }
        list.callbacks.resize(kept, BroadcastCallBack::None());
        list.removed.resize(kept);
    }

    // Drops entry i at once, or stamps it while a delivery runs over the list.
    void Remove(HandlerList& list, size_t i) {
        if (list.delivering == 0) {
            list.callbacks.erase(list.callbacks.begin() + static_cast<std::ptrdiff_t>(i));
            list.removed.erase(list.removed.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            Stamp(list, i);
        }
    }

    class DeliveryScope {
      public:
        explicit DeliveryScope(HandlerList& l) : list(l) { ++list.delivering; }
        ~DeliveryScope() {
            if (--list.delivering == 0 && list.hasRemoved) [[unlikely]]
                DropStamped(list);
        }
        DeliveryScope(const DeliveryScope&) = delete;
        DeliveryScope& operator=(const DeliveryScope&) = delete;

      private:
        [[gnu::noinline]] static void DropStamped(HandlerList& list) {
            size_t kept = 0;
            for (size_t i = 0; i < list.callbacks.size(); ++i) {
                if (list.removed[i] != LIVE) continue;
                list.callbacks[kept] = list.callbacks[i];
                list.removed[kept] = LIVE;
                ++kept;
            }
            list.callbacks.erase(list.callbacks.begin() + static_cast<std::ptrdiff_t>(kept),
                                 list.callbacks.end());
            list.removed.resize(kept);
            list.hasRemoved = false;
        }

        HandlerList& list;
    };

    static int64_t DirectIndex(TKey key) {
        if constexpr (std::is_enum_v<TKey>) {
            const auto v = static_cast<int64_t>(key);
            return v >= 0 && v < DIRECT_LIMIT ? v : -1;
        } else {
            return -1;
        }
    }

    const HandlerList* Find(TKey key) const {
        if (const int64_t d = DirectIndex(key); d >= 0)
            return static_cast<size_t>(d) < direct.size() ? direct[static_cast<size_t>(d)] : nullptr;
        auto it = broadcastTable.find(key);
        return it == broadcastTable.end() ? nullptr : &it->second;
    }
    HandlerList* Find(TKey key) { return const_cast<HandlerList*>(std::as_const(*this).Find(key)); }

    // The key's list, created empty on first use.
    HandlerList& ListOf(TKey key) {
        HandlerList& list = broadcastTable[key];  // map nodes stay put when other keys are added
        if (const int64_t d = DirectIndex(key); d >= 0) {
            if (static_cast<size_t>(d) >= direct.size()) direct.resize(static_cast<size_t>(d) + 1, nullptr);
            direct[static_cast<size_t>(d)] = &list;
        }
        return list;
    }

  protected:
    std::unordered_map<TKey, HandlerList> broadcastTable;

  private:
    std::vector<HandlerList*> direct;  // by enumeration value, into broadcastTable
    uint64_t clock = 0;                // stamps removals during deliveries, in order
};

}  // namespace scour

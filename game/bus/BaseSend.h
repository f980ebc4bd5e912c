#pragma once
// A synchronous broadcast bus keyed by TKey. Sending calls every handler of the key, in order of
// registration, before it returns.
//
// Delivery goes over the handlers as they were when the send began, without copying them: every
// entry carries the stamp of its registration and, once unregistered, of its removal. A send reaches
// exactly the entries registered before it began and not removed before it began, so a handler added
// during a delivery first hears the next message, and one removed during a delivery still hears the
// current one if it had not been reached. Removed entries stay in place (marked) while any delivery
// runs over their list and are dropped when the last one ends. Iteration is by index because the list
// may grow (and reallocate) while a handler runs.
//
// A failure (exception) in a handler is not caught here: it ends that delivery and reaches the sender;
// the delivery counters are restored on the way out.
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/log/Trace.h"
#include "game/bus/BroadcastCallBack.h"
#include "game/bus/Value.h"
#include "game/core/EnumNames.h"
#include "game/core/Singleton.h"

namespace scour {

template <class TKey, class TSelf>
class BaseSend : public Singleton<TSelf> {
  public:
    void BaseRegisterMsg(TKey _type, BroadcastCallBack _callback) {
        HandlerList& list = broadcastTable[_type];
        for (const Entry& e : list.entries)
            if (e.removed == LIVE && e.callback == _callback) return;
        list.entries.push_back(Entry{_callback, ++clock, LIVE});
    }

    void BaseUnregisterMsg(TKey _type, BroadcastCallBack _callback) {
        auto it = broadcastTable.find(_type);
        if (it == broadcastTable.end()) return;
        HandlerList& list = it->second;
        for (size_t i = 0; i < list.entries.size(); ++i) {
            Entry& e = list.entries[i];
            if (e.removed != LIVE || !(e.callback == _callback)) continue;
            if (list.delivering == 0) {
                list.entries.erase(list.entries.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                e.removed = ++clock;
                list.hasRemoved = true;
            }
            return;  // a list holds a handler at most once
        }
    }

    void BaseSendMsg(TKey _type, const Payload& _objs) {
        if constexpr (NamedEnum<TKey>) {
            if (engine::Trace::Enabled())
                engine::Trace::Write("send", {{"type", EnumName(_type)}, {"payload", ToJson(_objs)}});
        }
        auto it = broadcastTable.find(_type);
        if (it == broadcastTable.end()) return;
        HandlerList& list = it->second;  // map nodes stay put when other keys are added
        const uint64_t begun = clock;
        DeliveryScope scope(list);
        for (size_t i = 0; i < list.entries.size(); ++i) {
            const Entry& e = list.entries[i];
            if (e.added > begun || e.removed <= begun) continue;
            const BroadcastCallBack callback = e.callback;  // the entry may move while it runs
            callback(_objs);
        }
    }

    // Handlers currently registered for the key (not counting those removed during a delivery).
    size_t HandlerCount(TKey _type) const {
        auto it = broadcastTable.find(_type);
        if (it == broadcastTable.end()) return 0;
        size_t n = 0;
        for (const Entry& e : it->second.entries) n += e.removed == LIVE;
        return n;
    }
    // Entries the key's list holds, including removed ones waiting for the running deliveries to end.
    size_t StoredCount(TKey _type) const {
        auto it = broadcastTable.find(_type);
        return it == broadcastTable.end() ? 0 : it->second.entries.size();
    }
    // Whether the key ever had a handler registered (its list is never dropped).
    bool HasList(TKey _type) const { return broadcastTable.count(_type) != 0; }

  protected:
    BaseSend() = default;

  private:
    static constexpr uint64_t LIVE = std::numeric_limits<uint64_t>::max();

    struct Entry {
        BroadcastCallBack callback;
        uint64_t added;    // stamp of the registration
        uint64_t removed;  // stamp of the removal, LIVE while registered
    };

    struct HandlerList {
        std::vector<Entry> entries;
        int delivering = 0;       // deliveries running over this list (nested sends)
        bool hasRemoved = false;  // marked entries wait for the last delivery to end
    };

    class DeliveryScope {
      public:
        explicit DeliveryScope(HandlerList& l) : list(l) { ++list.delivering; }
        ~DeliveryScope() {
            if (--list.delivering == 0 && list.hasRemoved) {
                std::erase_if(list.entries, [](const Entry& e) { return e.removed != LIVE; });
                list.hasRemoved = false;
            }
        }
        DeliveryScope(const DeliveryScope&) = delete;
        DeliveryScope& operator=(const DeliveryScope&) = delete;

      private:
        HandlerList& list;
    };

  protected:
    std::unordered_map<TKey, HandlerList> broadcastTable;

  private:
    uint64_t clock = 0;  // stamps registrations and removals in order
};

}  // namespace scour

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
// A failure (exception) in a handler is not caught here: it ends that delivery and reaches the sender;
// the delivery counters are restored on the way out.
#include <cstdint>
#include <limits>
#include <type_traits>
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
        HandlerList& list = ListOf(_type);
        for (const Entry& e : list.entries)
            if (e.removed == LIVE && e.callback == _callback) return;
        list.entries.push_back(Entry{_callback, LIVE});
    }

    void BaseUnregisterMsg(TKey _type, BroadcastCallBack _callback) {
        HandlerList* list = Find(_type);
        if (!list) return;
        for (size_t i = 0; i < list->entries.size(); ++i) {
            Entry& e = list->entries[i];
            if (e.removed != LIVE || !(e.callback == _callback)) continue;
            if (list->delivering == 0) {
                list->entries.erase(list->entries.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                e.removed = ++clock;
                list->hasRemoved = true;
            }
            return;  // a list holds a handler at most once
        }
    }

    void BaseSendMsg(TKey _type, const Payload& _objs) {
        if constexpr (NamedEnum<TKey>) {
            if (engine::Trace::Enabled())
                engine::Trace::Write("send", {{"type", EnumName(_type)}, {"payload", ToJson(_objs)}});
        }
        HandlerList* list = Find(_type);
        if (!list) return;
        const uint64_t begun = clock;
        const size_t count = list->entries.size();  // entries appended from now on hear the next message
        DeliveryScope scope(*list);
        for (size_t i = 0; i < count; ++i) {
            const Entry& e = list->entries[i];
            if (e.removed <= begun) continue;
            const BroadcastCallBack callback = e.callback;  // the entry may move while it runs
            callback(_objs);
        }
    }

    // Handlers currently registered for the key (not counting those removed during a delivery).
    size_t HandlerCount(TKey _type) const {
        const HandlerList* list = Find(_type);
        size_t n = 0;
        if (list)
            for (const Entry& e : list->entries) n += e.removed == LIVE;
        return n;
    }
    // Entries the key's list holds, including removed ones waiting for the running deliveries to end.
    size_t StoredCount(TKey _type) const {
        const HandlerList* list = Find(_type);
        return list ? list->entries.size() : 0;
    }
    // Whether the key ever had a handler registered (its list is never dropped).
    bool HasList(TKey _type) const { return Find(_type) != nullptr; }

  protected:
    BaseSend() = default;

  private:
    static constexpr uint64_t LIVE = std::numeric_limits<uint64_t>::max();
    // Enumeration keys below this value are also found through a plain array, which spares every send
    // the hash table's division.
    static constexpr int64_t DIRECT_LIMIT = 256;

    struct Entry {
        BroadcastCallBack callback;
        uint64_t removed;  // stamp of the removal, LIVE while registered
    };

    struct HandlerList {
        std::vector<Entry> entries;
        int delivering = 0;       // deliveries running over this list (nested sends)
        bool hasRemoved = false;  // stamped entries wait for the last delivery to end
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

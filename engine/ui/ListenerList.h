#pragma once
// The listeners of one UI event (a button's click, an event trigger's entry), called in the order
// they were added with the event's arguments.
//
// An event goes to the listeners as they were when it began: one removed during the event still hears
// it if it had not been reached, one added during it waits for the next. A listener added as a member
// of a runtime object (a component) is dropped once that object is destroyed and never called after.
// A failure inside a listener is one error line naming the event's owner, and the next listener runs.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/log/Log.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"

namespace engine {

using ListenerId = uint64_t;

template <class... Args>
class ListenerList {
  public:
    using Action = std::function<void(Args...)>;

    // `owner` names the event in error lines ("Button.onClick").
    explicit ListenerList(const char* owner) : owner(owner) {}

    // 0 for an empty action.
    ListenerId AddListener(Action call) {
        if (!call) return 0;
        Entry e;
        e.call = std::make_shared<const Action>(std::move(call));
        return Add(std::move(e));
    }
    // A member taking the event's arguments, or nothing: AddListener<&MainWindow::OnClickStart>(this).
    // The same pair removes it again.
    template <auto Method, class C>
    ListenerId AddListener(C* receiver) {
        static_assert(std::is_member_function_pointer_v<decltype(Method)>, "AddListener<&C::Method>(c)");
        Entry e;
        if constexpr (std::is_invocable_v<decltype(Method), C*, Args...>)
            e.call =
                std::make_shared<const Action>([receiver](Args... args) { (receiver->*Method)(args...); });
        else
            e.call = std::make_shared<const Action>([receiver](Args...) { (receiver->*Method)(); });
        e.receiver = receiver;
        e.method = MethodKey<Method>();
        if constexpr (std::is_base_of_v<Object, C>) e.life = Ref<Object>(receiver);
        return Add(std::move(e));
    }

    // Removes one listener; false when it was not there.
    bool RemoveListener(ListenerId id) {
        return std::erase_if(entries, [id](const Entry& e) { return e.id == id; }) > 0;
    }
    template <auto Method, class C>
    bool RemoveListener(C* receiver) {
        const void* method = MethodKey<Method>();
        auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) {
            return e.receiver == static_cast<const void*>(receiver) && e.method == method;
        });
        if (it == entries.end()) return false;
        entries.erase(it);
        return true;
    }
    void RemoveAllListeners() { entries.clear(); }
    // The listeners that would still be called (members of destroyed receivers do not count).
    size_t ListenerCount() const {
        return static_cast<size_t>(std::count_if(entries.begin(), entries.end(),
                                                 [](const Entry& e) { return !e.tracked || e.life; }));
    }

    void Invoke(Args... args) {
        std::erase_if(entries, [](const Entry& e) { return e.tracked && !e.life; });
        struct Call {
            std::shared_ptr<const Action> call;
            Ref<Object> life;
            bool tracked;
        };
        std::vector<Call> snapshot;
        snapshot.reserve(entries.size());
        for (const Entry& e : entries) snapshot.push_back({e.call, e.life, e.tracked});
        // From here on only the snapshot is used: a listener may change, move or destroy this event.
        const char* name = owner;
        for (const Call& c : snapshot) {
            if (c.tracked && !c.life) continue;  // its receiver died during this event
            try {
                (*c.call)(args...);
            } catch (const std::exception& ex) {
                Log::Error(std::string(name) + ": " + ex.what());
            } catch (...) {
                Log::Error(std::string(name) + ": unknown failure");
            }
        }
    }

  private:
    struct Entry {
        ListenerId id = 0;
        std::shared_ptr<const Action> call;
        const void* receiver = nullptr;
        const void* method = nullptr;  // identifies the member, with the receiver
        Ref<Object> life;              // set for receivers that are runtime objects
        bool tracked = false;
    };
    template <auto Method>
    static const void* MethodKey() {
        static const char key = 0;  // one address per member
        return &key;
    }
    ListenerId Add(Entry e) {
        e.id = nextId++;
        e.tracked = static_cast<bool>(e.life);
        entries.push_back(std::move(e));
        return entries.back().id;
    }

    const char* owner;
    std::vector<Entry> entries;
    ListenerId nextId = 1;
};

}  // namespace engine

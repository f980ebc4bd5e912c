/*
 * Keeps the click listeners in the order added and calls them from a snapshot, so listeners may
 * add or remove others during a click. An entry with a life reference is tracked: once that object
 * is gone it is neither called nor counted, and the next Invoke erases it.
 */
#include "engine/ui/ClickEvent.h"

#include <algorithm>
#include <exception>

#include "engine/log/Log.h"

namespace engine {

ClickEvent::Entry ClickEvent::MakeEntry(std::function<void()> call) {
    Entry e;
    // Shared, so a snapshot keeps the function alive even if its entry is removed while it runs.
    e.call = std::make_shared<const std::function<void()>>(std::move(call));
    return e;
}

ListenerId ClickEvent::Add(Entry e) {
    e.id = nextId++;
    // Recorded now, because later a dead reference looks like one that was never set.
    e.tracked = static_cast<bool>(e.life);
    entries.push_back(std::move(e));
    return entries.back().id;
}

ListenerId ClickEvent::AddListener(std::function<void()> call) {
    // Calling an empty std::function would throw, so it is refused here.
    if (!call) return 0;
    return Add(MakeEntry(std::move(call)));
}

bool ClickEvent::RemoveListener(ListenerId id) {
    auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries.end()) return false;
    entries.erase(it);
    return true;
}

bool ClickEvent::RemoveMember(const void* receiver, const void* method) {
    // Only the earliest match goes; a pair added twice needs two calls.
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const Entry& e) { return e.receiver == receiver && e.method == method; });
    if (it == entries.end()) return false;
    entries.erase(it);
    return true;
}

void ClickEvent::RemoveAllListeners() {
    entries.clear();
}

size_t ClickEvent::ListenerCount() const {
    return static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.tracked || e.life; }));
}

void ClickEvent::Invoke() {
    std::erase_if(entries, [](const Entry& e) { return e.tracked && !e.life; });
    // The listeners as they are now; the list itself may change while they run.
    struct Call {
        ListenerId id;
        std::shared_ptr<const std::function<void()>> call;
        Ref<Object> life;
        bool tracked;
    };
    std::vector<Call> snapshot;
    snapshot.reserve(entries.size());
    // A listener removed during this click still runs if its receiver lives; one added waits for
    // the next.
    for (const Entry& e : entries) snapshot.push_back({e.id, e.call, e.life, e.tracked});
    for (const Call& c : snapshot) {
        if (c.tracked && !c.life) continue;  // its receiver died during this click
        try {
            (*c.call)();
        } catch (const std::exception& ex) {
            Log::Error(std::string("Button.onClick: ") + ex.what());
        } catch (...) {
            Log::Error("Button.onClick: unknown failure");
        }
    }
}

}  // namespace engine

#pragma once
// The listeners of a button's click, called in the order they were added.
//
//   ListenerId id = button->onClick.AddListener([this] { OnStart(); });
//   button->onClick.RemoveListener(id);
//   button->onClick.AddListener<&MainWindow::OnClickStart>(this);     // a member of a component
//   button->onClick.RemoveListener<&MainWindow::OnClickStart>(this);  // the same pair removes it
//
// A click goes to the listeners as they were when it began: one removed during the click still hears
// that click if it had not been reached, one added during it waits for the next. A listener added as
// a member of a runtime object (a component) is dropped once that object is destroyed and never
// called after. A failure inside a listener is logged as an error line and the next listener runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/object/Object.h"
#include "engine/object/Ref.h"

namespace engine {

using ListenerId = uint64_t;

class ClickEvent {
  public:
    ListenerId AddListener(std::function<void()> call);
    template <auto Method, class C>
    ListenerId AddListener(C* receiver) {
        static_assert(std::is_member_function_pointer_v<decltype(Method)>, "AddListener<&C::Method>(c)");
        Entry e = MakeEntry([receiver] { (receiver->*Method)(); });
        e.receiver = receiver;
        e.method = MethodKey<Method>();
        if constexpr (std::is_base_of_v<Object, C>) e.life = Ref<Object>(receiver);
        return Add(std::move(e));
    }

    // Removes one listener; false when it was not there.
    bool RemoveListener(ListenerId id);
    template <auto Method, class C>
    bool RemoveListener(C* receiver) {
        return RemoveMember(receiver, MethodKey<Method>());
    }
    void RemoveAllListeners();
    size_t ListenerCount() const;

    // Calls the listeners (what a click does).
    void Invoke();

  private:
    struct Entry {
        ListenerId id = 0;
        std::shared_ptr<const std::function<void()>> call;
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
    static Entry MakeEntry(std::function<void()> call);
    ListenerId Add(Entry e);
    bool RemoveMember(const void* receiver, const void* method);

    std::vector<Entry> entries;
    ListenerId nextId = 1;
};

}  // namespace engine

#pragma once
// The listeners of a button's click, called in the order they were added.
//
//   ListenerId id = button->onClick.AddListener([this] { OnStart(); });
//   button->onClick.RemoveListener(id);
//   button->onClick.AddListener<&MainWindow::OnClickStart>(this);     // a member of a component
//   button->onClick.RemoveListener<&MainWindow::OnClickStart>(this);  // the same pair removes it
//
// A click goes to the listeners as they were when it began, a member listener is dropped with its
// receiver, and a failure inside one is an error line "Button.onClick: ..." (engine/ui/ListenerList.h).
#include "engine/ui/ListenerList.h"

namespace engine {

class ClickEvent : public ListenerList<> {
  public:
    ClickEvent() : ListenerList("Button.onClick") {}
};

}  // namespace engine

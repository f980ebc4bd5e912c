#pragma once
// A running tween, as the code that started it holds it. It may outlive its tween: once the tween has
// ended (completed, killed, its target destroyed) the handle reads inactive and every call on it does
// nothing. An empty handle (default-made) is the same as an ended one.
//
//   tweener = Tween::Scale(transform, 1.0f, info.animTime).OnComplete([this] { OnOpen(); });
//   tweener.Kill();  // stops where it is; the completion callback does not run
#include <cstdint>
#include <functional>

#include "engine/tween/Easing.h"

namespace engine {

class TweenHandle {
  public:
    TweenHandle() = default;

    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

    // Runs once, right after the tween has set its end value; replaces an earlier callback.
    TweenHandle& OnComplete(std::function<void()> callback);
    TweenHandle& SetEase(Ease ease);
    // Ends the tween where it is, without its callback; with `complete`, it first jumps to the end
    // value and runs the callback.
    void Kill(bool complete = false);

    uint64_t Id() const { return id; }
    bool operator==(const TweenHandle&) const = default;

  private:
    friend class TweenSystem;
    explicit TweenHandle(uint64_t tweenId) : id(tweenId) {}
    uint64_t id = 0;
};

}  // namespace engine

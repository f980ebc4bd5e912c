#pragma once
// Easing curves of the tweens: a fraction of the tween's time (0..1) to a fraction of the way from the
// start value to the end value. Each curve gives exactly 0 at 0 and exactly 1 at 1.
namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack };

class Easing {
  public:
    // A quick start that settles softly at the end: what a tween uses unless told otherwise.
    static constexpr Ease DEFAULT = Ease::OutQuad;
    // t outside 0..1 is taken as the nearest end.
    static float Evaluate(Ease ease, float t);
};

}  // namespace engine

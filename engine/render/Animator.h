#pragma once
// A small state machine for an object's animation: named states on one layer (layer 0), boolean
// parameters, and transitions taken when a parameter has a value. States carry no clips here; a state
// with a length plays for that long and then starts over (loop), goes to its `next` state, or holds.
//
//   {"type": "Animator", "parameters": ["isUp", "isDown"], "defaultState": "Idle",
//    "states": [
//      {"name": "Idle", "transitions": [{"to": "Up", "when": "isUp"}, {"to": "Down", "when": "isDown"}]},
//      {"name": "Up", "transitions": [{"to": "Idle", "when": "isUp", "is": false}]},
//      {"name": "Down", "transitions": [{"to": "Idle", "when": "isDown", "is": false}]},
//      {"name": "Throw", "length": 0.5, "next": "Idle"}]}
//
// The machine starts in `defaultState` (the first state when empty) with every parameter false, and
// starts afresh when the object is activated again. Each frame (Update, scaled time) it advances the
// state's clock, then takes at most one transition of the current state: the first whose parameter
// has the value `is` (true when left out). Play switches at once, so IsInState answers the new state
// right after the call. A name that is not declared (a parameter for SetBool, a state for Play) is an
// error line naming the object, once per name, and changes nothing.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace engine {

struct AnimatorTransition {
    std::string to;    // the state it leads to
    std::string when;  // the boolean parameter it waits on
    bool is = true;    // the value that takes it
    bool operator==(const AnimatorTransition&) const = default;
};

struct AnimatorState {
    std::string name;
    float length = 0;   // seconds; 0: the state has no end
    bool loop = false;  // with a length: start over at the end
    std::string next;   // with a length and no loop: the state that follows; empty: hold at the end
    std::vector<AnimatorTransition> transitions;
    bool operator==(const AnimatorState&) const = default;
};

// Where layer 0's machine is: its state's name, seconds in it, its length and the share played.
struct AnimatorStateInfo {
    std::string name;
    float time = 0;
    float length = 0;
    float normalizedTime = 0;  // time / length (grows past 1 in a looping state); 0 for endless states
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator : public Component {
  public:
    // Fields, as level files write them.
    std::vector<std::string> parameters;  // the boolean parameters
    std::vector<AnimatorState> states;    // layer 0
    std::string defaultState;             // empty: the first state
    float speed = 1;                      // how fast the states' clocks run

    void SetBool(std::string_view parameter, bool value);
    bool GetBool(std::string_view parameter) const;  // false for a name that is not declared
    // Switches layer 0 to the state at once, its clock at 0.
    void Play(std::string_view state);
    bool IsInState(std::string_view state) const;
    // The current state's name; empty when there are no states.
    std::string CurrentStateName() const;
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    bool HasState(std::string_view state) const { return IndexOf(state) >= 0; }
    bool HasParameter(std::string_view parameter) const;

    // One frame of `delta` seconds: the clock, an ending state, then at most one transition.
    void Advance(float delta);

    void Update() override;
    void OnDisable() override;

    // Drops or clears what does not hold together (names used twice, transitions to states or on
    // parameters that do not exist, negative lengths); empty when all was fine, else what was wrong.
    // Level files go through it as they load.
    std::string Repair();

  private:
    int IndexOf(std::string_view state) const;
    int ParameterIndex(std::string_view parameter) const;
    void Ready() const;  // starts the machine on first use after creation or deactivation
    void Enter(int state) const;
    void SayOnce(const std::string& what) const;

    mutable bool ready = false;
    mutable int current = -1;
    mutable float time = 0;
    mutable std::vector<char> values;
    mutable std::vector<std::string> said;
};

template <>
struct FieldCodec<AnimatorTransition> {
    static constexpr bool HAS_REFS = false;
    static bool Read(const nlohmann::json& j, AnimatorTransition& out, FieldContext& ctx);
};
template <>
struct FieldCodec<AnimatorState> {
    static constexpr bool HAS_REFS = false;
    static bool Read(const nlohmann::json& j, AnimatorState& out, FieldContext& ctx);
};

}  // namespace engine

/*
 * Loads animator states and transitions from JSON, drops what does not fit together, and runs the
 * resulting state machine. The codecs check only the shape of one object, while Repair checks
 * names against the whole component. At run time the public calls that touch the machine's
 * position or parameter values go through Ready first, which starts or restarts it when needed.
 * SetBool only stores a value, and Advance acts on it at the next frame. States and parameters are
 * looked up by name on each use, so code may change the lists between calls.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/log/Assert.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {

// ---------------------------------------------------------------- fields

bool FieldCodec<AnimatorTransition>::Read(const nlohmann::json& j, AnimatorTransition& out,
                                          FieldContext& ctx) {
    if (!j.is_object()) {
        ctx.error = "expected a transition {\"to\": state, \"when\": parameter, \"is\": true or false}";
        return false;
    }
    // Filled locally and moved to out only at the end, so a failed read leaves out as it was.
    AnimatorTransition t;
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = true;
        if (it.key() == "to")
            ok = FieldCodec<std::string>::Read(*it, t.to, ctx);
        else if (it.key() == "when")
            ok = FieldCodec<std::string>::Read(*it, t.when, ctx);
        else if (it.key() == "is")
            ok = FieldCodec<bool>::Read(*it, t.is, ctx);
        else {
            ctx.error = "unknown key (to, when, is)";
            ok = false;
        }
        if (!ok) {
            // Puts the key in front of the message: a stray key foo gives "foo: unknown key (to,
            // when, is)".
            ctx.error = it.key() + ": " + ctx.error;
            return false;
        }
    }
    // An empty string counts as missing. Whether the names exist cannot be told here, as only this
    // one transition is in view; Repair does that.
    if (t.to.empty() || t.when.empty()) {
        ctx.error = "a transition needs \"to\" and \"when\"";
        return false;
    }
    out = std::move(t);
    return true;
}

// Only name is required. A negative length or an unknown next state passes here and is put right
// by Repair.
bool FieldCodec<AnimatorState>::Read(const nlohmann::json& j, AnimatorState& out, FieldContext& ctx) {
    if (!j.is_object()) {
        ctx.error = "expected a state {\"name\": ..., \"length\", \"loop\", \"next\", \"transitions\"}";
        return false;
    }
    AnimatorState s;
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = true;
        if (it.key() == "name")
            ok = FieldCodec<std::string>::Read(*it, s.name, ctx);
        else if (it.key() == "length")
            ok = FieldCodec<float>::Read(*it, s.length, ctx);
        else if (it.key() == "loop")
            ok = FieldCodec<bool>::Read(*it, s.loop, ctx);
        else if (it.key() == "next")
            ok = FieldCodec<std::string>::Read(*it, s.next, ctx);
        else if (it.key() == "transitions")
            ok = FieldCodec<std::vector<AnimatorTransition>>::Read(*it, s.transitions, ctx);
        else {
            ctx.error = "unknown key (name, length, loop, next, transitions)";
            ok = false;
        }
        if (!ok) {
            ctx.error = it.key() + ": " + ctx.error;
            return false;
        }
    }
    if (s.name.empty()) {
        ctx.error = "a state needs a name";
        return false;
    }
    out = std::move(s);
    return true;
}

// Duplicates and nameless entries go first, so that the later name lookups run against the lists
// that remain. A transition to a state dropped for having no name is therefore dropped too. A
// second call finds nothing left to report.
std::string Animator::Repair() {
    std::string why;
    auto add = [&why](const std::string& s) { why += (why.empty() ? "" : "; ") + s; };
    // Parameters and states named twice: the first one counts.
    std::vector<std::string> seen;
    std::erase_if(parameters, [&](const std::string& p) {
        if (!p.empty() && std::find(seen.begin(), seen.end(), p) == seen.end()) {
            seen.push_back(p);
            return false;
        }
        add(p.empty() ? "a parameter has no name" : "parameter \"" + p + "\" is declared twice");
        return true;
    });
    // Cleared between the two passes, so a state may share its name with a parameter.
    seen.clear();
    std::erase_if(states, [&](const AnimatorState& s) {
        if (!s.name.empty() && std::find(seen.begin(), seen.end(), s.name) == seen.end()) {
            seen.push_back(s.name);
            return false;
        }
        add(s.name.empty() ? "a state has no name" : "state \"" + s.name + "\" is declared twice");
        return true;
    });
    // Zero is allowed: it stops the clocks, though transitions on parameters are still taken.
    if (!(std::isfinite(speed) && speed >= 0)) {
        add("speed must be 0 or more, using 1");
        speed = 1;
    }
    if (!defaultState.empty() && IndexOf(defaultState) < 0) {
        add("no state \"" + defaultState + "\" to start in, starting in the first state");
        defaultState.clear();
    }
    for (AnimatorState& s : states) {
        if (!(std::isfinite(s.length) && s.length >= 0)) {
            add("state \"" + s.name + "\": length must be 0 or more, using 0");
            // Length 0 makes the state endless, so its next state is then not used by Advance.
            s.length = 0;
        }
        if (!s.next.empty() && IndexOf(s.next) < 0) {
            add("state \"" + s.name + "\": no next state \"" + s.next + "\", it holds at its end");
            s.next.clear();
        }
        std::erase_if(s.transitions, [&](const AnimatorTransition& t) {
            if (IndexOf(t.to) < 0) {
                add("state \"" + s.name + "\": no state \"" + t.to + "\" to go to, transition dropped");
                return true;
            }
            if (!HasParameter(t.when)) {
                add("state \"" + s.name + "\": no parameter \"" + t.when + "\", transition dropped");
                return true;
            }
            return false;
        });
    }
    return why;
}

// ---------------------------------------------------------------- the machine

int Animator::IndexOf(std::string_view state) const {
    // The first match wins. An empty next gives -1 as long as no state is nameless, which Advance
    // takes as holding.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

int Animator::ParameterIndex(std::string_view parameter) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i] == parameter) return static_cast<int>(i);
    return -1;
}

bool Animator::HasParameter(std::string_view parameter) const {
    return ParameterIndex(parameter) >= 0;
}

// The whole message is the key, so the same wrong name given to SetBool and to Play is reported
// once for each. The list outlives OnDisable, so a restart does not repeat old errors.
void Animator::SayOnce(const std::string& what) const {
    if (std::find(said.begin(), said.end(), what) != said.end()) return;
    said.push_back(what);
    Log::Error("Animator on " + GetGameObject().Name() + ": " + what);
}

void Animator::Ready() const {
    // Code may add states or parameters after the machine started: keep the values in step.
    if (values.size() != parameters.size()) values.resize(parameters.size(), 0);
    // An index of -1 is valid only while there are no states. Adding the first state to an empty
    // machine, or removing states so that current lies past the end, therefore causes a restart.
    const bool inRange = current < static_cast<int>(states.size()) && (current >= 0 || states.empty());
    if (ready && inRange) return;
    ready = true;
    values.assign(parameters.size(), 0);
    // A default state that is not found gives -1, which max turns into 0, the first state.
    const int start = defaultState.empty() ? 0 : IndexOf(defaultState);
    Enter(states.empty() ? -1 : std::max(start, 0));
}

// Const, with mutable members behind it, because const queries such as IsInState may have to start
// the machine. The index is not checked here; callers pass a valid one, or -1 for no state.
void Animator::Enter(int state) const {
    current = state;
    time = 0;
}

// Nothing switches yet: a value set to true and back to false before the next Advance triggers no
// transition.
void Animator::SetBool(std::string_view parameter, bool value) {
    Ready();
    const int i = ParameterIndex(parameter);
    if (i < 0) {
        SayOnce("no parameter \"" + std::string(parameter) + "\"");
        return;
    }
    values[static_cast<size_t>(i)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view parameter) const {
    Ready();
    const int i = ParameterIndex(parameter);
    return i >= 0 && values[static_cast<size_t>(i)];
}

// Playing the current state restarts its clock. Parameters keep their values, so the next Advance
// may leave the state again at once.
void Animator::Play(std::string_view state) {
    Ready();
    const int i = IndexOf(state);
    if (i < 0) {
        SayOnce("no state \"" + std::string(state) + "\" to play");
        return;
    }
    Enter(i);
}

bool Animator::IsInState(std::string_view state) const {
    Ready();
    return current >= 0 && states[static_cast<size_t>(current)].name == state;
}

std::string Animator::CurrentStateName() const {
    Ready();
    return current >= 0 ? states[static_cast<size_t>(current)].name : std::string();
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    SCOUR_ASSERT(layer == 0, "Animator: only layer 0 has states");
    Ready();
    AnimatorStateInfo info;
    if (current < 0) return info;
    const AnimatorState& s = states[static_cast<size_t>(current)];
    info.name = s.name;
    info.time = time;
    info.length = s.length;
    // The clock is never wrapped: a state of length 0.5 at 0.75 seconds gives 1.5, also when it is
    // merely holding at its end.
    info.normalizedTime = s.length > 0 ? time / s.length : 0.0f;
    return info;
}

// An ending state and a transition can both happen in one call, so a state entered by the first
// may be left by the second before anyone sees it.
void Animator::Advance(float delta) {
    Ready();
    if (current < 0) return;
    time += delta * speed;
    const AnimatorState* s = &states[static_cast<size_t>(current)];
    if (const int next = IndexOf(s->next); s->length > 0 && time >= s->length && !s->loop && next >= 0) {
        // The time past the end carries over: with length 0.5, a clock reaching 0.58 starts the
        // next state at 0.08. Only one ending is handled per call, so a longer excess waits for
        // the next one.
        const float over = time - s->length;
        Enter(next);
        time = over;
        // The transitions tested below must be those of the state just entered.
        s = &states[static_cast<size_t>(current)];
    }
    for (const AnimatorTransition& t : s->transitions) {
        const int to = IndexOf(t.to), p = ParameterIndex(t.when);
        // A transition to the current state is skipped, since its parameter stays set and would
        // restart the clock every frame.
        if (to < 0 || p < 0 || to == current) continue;  // code changed the machine after loading
        if (static_cast<bool>(values[static_cast<size_t>(p)]) == t.is) {
            Enter(to);
            break;
        }
    }
}

void Animator::Update() {
    Advance(Time::DeltaTime());
}

// The first call through Ready afterwards does the restart, even if it comes before reactivation;
// parameters set from then on are kept.
void Animator::OnDisable() {
    ready = false;  // the next activation starts afresh
}

}  // namespace engine

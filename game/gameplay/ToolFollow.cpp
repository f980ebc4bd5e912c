/*
 * Turns the text of follow rules into tests and edits of single coordinates, then runs them on a
 * point. The parsers split a line into three words and fill a condition or an action from them;
 * FollowRule walks the steps, so what one step writes is what the next step's conditions read.
 * FollowPointer puts projection before that walk and turning after it. Nothing is kept between
 * calls: the caller must hand each returned pose back in on the next frame.
 */
#include "game/gameplay/ToolFollow.h"

#include "engine/render/Camera.h"

#include <algorithm>
#include <charconv>

using engine::Vec3;

namespace scour {
namespace {

// Splits at spaces only, so "y = 0.5" needs its spaces: "y =0.5" gives two words and both parsers
// refuse it. The words are views into `text` and must not outlive it.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        size_t j = i;
        while (j < text.size() && text[j] != ' ') ++j;
        // After trailing spaces i and j both stand at the end; without this test an empty last
        // word would spoil the count of three.
        if (j > i) out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

// "x", "y", "z", or with `tool` also "tool.x" ...: the axis, or -1.
int Axis(std::string_view word, bool& ofTool) {
    // Written even when the result is -1 ("tool.w" gives true and -1), so a caller has to test the
    // axis as well as this flag.
    ofTool = word.rfind("tool.", 0) == 0;
    if (ofTool) word.remove_prefix(5);
    if (word == "x") return 0;
    if (word == "y") return 1;
    if (word == "z") return 2;
    return -1;
}

std::optional<float> Number(std::string_view word) {
    float v = 0;
    // from_chars accepts a minus sign but no plus, so a leading plus is dropped first.
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // The whole word must be used up: "0.5m" parses as 0.5 but stops before the m, and is refused.
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return v;
}

}  // namespace

bool FollowCondition::Holds(const Vec3& point, const Vec3& tool) const {
    const float v = ofTool ? tool[axis] : point[axis];
    switch (op) {
        case Op::Greater:
            return v > value;
        case Op::GreaterEqual:
            return v >= value;
        case Op::Less:
            return v < value;
        case Op::LessEqual:
            return v <= value;
    }
    // Reached only when `op` holds none of the four enumerators.
    return false;
}

void FollowAction::Apply(Vec3& point, const Vec3& tool) const {
    // A reference into the caller's point, so the actions of a case build on one another in their
    // written order.
    float& v = point[axis];
    switch (kind) {
        case Kind::Set:
            v = value;
            break;
        case Kind::SetFromTool:
            v = tool[toolAxis];
            break;
        case Kind::AtMost:
            // An upper bound is a min: with "z <= 4", a z of 6 becomes 4 and a z of 3 stays.
            v = std::min(v, value);
            break;
        case Kind::AtLeast:
            v = std::max(v, value);
            break;
        case Kind::Add:
            v = v + value;
            break;
    }
}

// `error` is written only on failure; after a success it still holds whatever the caller had in
// it.
std::optional<FollowCondition> ParseFollowCondition(std::string_view text, std::string& error) {
    const auto w = Words(text);
    FollowCondition c;
    std::optional<float> value;
    if (w.size() == 3) {
        c.axis = Axis(w[0], c.ofTool);
        value = Number(w[2]);
    }
    if (w.size() != 3 || c.axis < 0 || !value) {
        error = "expected a condition such as \"z > 12.5\" or \"tool.y <= 0.5\"";
        return std::nullopt;
    }
    c.value = *value;
    using Op = FollowCondition::Op;
    if (w[1] == ">")
        c.op = Op::Greater;
    else if (w[1] == ">=")
        c.op = Op::GreaterEqual;
    else if (w[1] == "<")
        c.op = Op::Less;
    else if (w[1] == "<=")
        c.op = Op::LessEqual;
    else {
        error = "a condition compares with >, >=, < or <=";
        return std::nullopt;
    }
    return c;
}

std::optional<FollowAction> ParseFollowAction(std::string_view text, std::string& error) {
    const auto w = Words(text);
    FollowAction a;
    bool ofTool = false;
    if (w.size() == 3) a.axis = Axis(w[0], ofTool);
    // The axis starts at 0, which is a valid one, so the word count needs its own test; it also
    // guards w[2] below. A tool coordinate on the left is refused because an action can only
    // change the point.
    if (w.size() != 3 || a.axis < 0 || ofTool) {
        error = "expected a bound such as \"y = 0.5\", \"x = tool.x\", \"z <= 4\", \"y >= 0\" or \"z += 0.05\"";
        return std::nullopt;
    }
    using Kind = FollowAction::Kind;
    bool rhsTool = false;
    const int rhsAxis = Axis(w[2], rhsTool);
    // Only "=" takes a tool coordinate. "y <= tool.y" goes on to Number, which refuses the word,
    // and so does "x = y", whose right side lacks the "tool." prefix.
    if (w[1] == "=" && rhsTool && rhsAxis >= 0) {
        a.kind = Kind::SetFromTool;
        a.toolAxis = rhsAxis;
        return a;
    }
    const std::optional<float> value = Number(w[2]);
    if (!value) {
        error = "expected a number or tool.x, tool.y or tool.z after " + std::string(w[1]);
        return std::nullopt;
    }
    a.value = *value;
    if (w[1] == "=")
        a.kind = Kind::Set;
    else if (w[1] == "<=")
        a.kind = Kind::AtMost;
    else if (w[1] == ">=")
        a.kind = Kind::AtLeast;
    else if (w[1] == "+=")
        a.kind = Kind::Add;
    else {
        error = "a bound uses =, <=, >= or +=";
        return std::nullopt;
    }
    return a;
}

// `target` is a copy that the actions edit in place, while `toolPos` stays the same throughout.
// Order matters: for a z of 6, "z <= 4" then "z += 0.05" ends at 4.05, the reverse order at 4.
FollowResult FollowRule(const FollowSteps* steps, Vec3 target, Vec3 toolPos) {
    FollowResult r;
    if (steps) {
        for (const FollowStep& step : *steps) {
            for (const FollowCase& c : step.cases) {
                // all_of is true for an empty list, so a case without conditions always applies,
                // and cases placed after it in the same step are never reached.
                const bool holds = std::all_of(c.conditions.begin(), c.conditions.end(),
                                               [&](const FollowCondition& k) { return k.Holds(target, toolPos); });
                if (!holds) continue;
                for (const FollowAction& a : c.actions) a.Apply(target, toolPos);
                // The last applied case that has a turn wins; a later one without a turn leaves
                // the earlier turn standing.
                if (c.turn) r.turnToward = c.turn;
                break;
            }
        }
    }
    r.position = target;
    return r;
}

ToolPose FollowPointer(const engine::Camera& camera, const FollowSteps* steps, engine::Vec2 pointer, ToolPose pose,
                       float dt) {
    // The tool's present depth is fed back into the unprojection, because a screen point alone
    // fixes only a ray, not a point in the room.
    const float depth = camera.WorldToScreenPoint(pose.position).z;
    const engine::Vec3 target = camera.ScreenToWorldPoint(engine::Vec3(pointer.x, pointer.y, depth));
    const FollowResult rule = FollowRule(steps, target, pose.position);
    // Turns by a share of the angle still left: 0.2 of it at a dt of 0.02, all of it from 0.1 up.
    // The clamp keeps slerp from swinging past the goal on a long frame. The position below is
    // taken over at once, without such easing.
    if (rule.turnToward)
        pose.rotation = glm::slerp(pose.rotation, engine::EulerToQuat(*rule.turnToward),
                                   std::clamp(SPONGE_TURN_RATE * dt, 0.0f, 1.0f));
    pose.position = rule.position;
    return pose;
}

}  // namespace scour

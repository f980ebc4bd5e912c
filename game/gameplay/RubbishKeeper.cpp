/*
 * Slides loose pieces back into reach when they stay outside it. Step moves the running slides on
 * through Glide, then scans the rigid bodies and times each piece found outside its areas. When a
 * timer runs out, Begin takes the piece from physics and records a slide; Finish gives it back. A
 * piece in a slide is skipped by the scan, so the two never work on it together.
 */
#include "game/gameplay/RubbishKeeper.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/PlayerMgr.h"

namespace scour {
namespace {

// The pieces the shovel takes: rubbish ("Obstacle") and dead flies ("Target").
bool IsPiece(const engine::GameObject& go) {
    return go.CompareTag("Obstacle") || go.CompareTag("Target");
}

// The piece stood upright, keeping the way it faces about the vertical.
engine::Quat Upright(const engine::Quat& turn) {
    engine::Vec3 f = turn * engine::Vec3(0, 0, 1);
    // Without a usable forward direction the piece's own x axis gives the heading, as it is then
    // close to level.
    if (f.x * f.x + f.z * f.z < 1e-4f) f = turn * engine::Vec3(1, 0, 0);  // it faces straight up or down
    const float yaw = std::atan2(f.x, f.z);
    return glm::angleAxis(yaw, engine::Vec3(0, 1, 0));
}

}  // namespace

void RubbishKeeper::Reset() {
    watched.clear();
    slides.clear();
}

bool RubbishKeeper::Sliding(const engine::Transform* piece) const {
    return std::any_of(slides.begin(), slides.end(), [&](const Slide& s) { return s.piece.Get() == piece; });
}

void RubbishKeeper::Step(float dt) {
    // Comes before the early return, so slides already begun still finish when no rubbish job is
    // left.
    Glide(dt);
    const LevelScript& script = pm.script;
    if (!script.RubbishJobAfter(pm.rubbishCount)) {
        watched.clear();
        return;
    }
    for (engine::Rigidbody* body : engine::FindObjectsOfType<engine::Rigidbody>()) {
        engine::GameObject& go = body->GetGameObject();
        if (!IsPiece(go)) continue;
        engine::Transform& piece = go.GetTransform();
        // On the shovel: it rides with the shovel to the bin.
        if (pm.getObject && piece.IsChildOf(*pm.getObject)) continue;
        if (Sliding(&piece)) continue;
        const engine::Vec3 at = piece.Position();
        auto it = std::find_if(watched.begin(), watched.end(), [&](const Watch& w) { return w.piece.Get() == &piece; });
        if (it == watched.end()) {
            // A piece's home is the view of the first rubbish job whose area holds it when first
            // seen. It stays empty if none does, and is not looked up again.
            Watch w{engine::Ref<engine::Transform>(&piece)};
            for (const Job& job : script.jobs)
                if (const auto* areas = job.hazard == Hazard::Rubbish ? script.Reach(job.view) : nullptr;
                    areas && AnyHolds(*areas, at)) {
                    w.home = job.view;
                    break;
                }
            watched.push_back(w);
            it = std::prev(watched.end());
        }
        Watch& w = *it;
        // The home view's job goes first, so a piece lying in another view's area is not pulled
        // into the current one. The fallback cannot be null: the same call succeeded at the top of
        // Step.
        const Job* job = w.home ? script.RubbishJobAfter(pm.rubbishCount, w.home) : nullptr;
        if (!job) job = script.RubbishJobAfter(pm.rubbishCount);
        const std::vector<ReachArea>* areas = script.Reach(job->view);
        if (!areas || AnyHolds(*areas, at)) {
            w.still = w.out = 0.0f;
            continue;
        }
        // Two clocks: out runs all the time the piece is outside, still only while it is slow. A
        // piece that keeps rocking and never rests is thus caught by out.
        w.out += dt;
        w.still = glm::length(body->Velocity()) < REST_SPEED ? w.still + dt : 0.0f;
        if (w.still < REST_SECONDS && w.out < OUT_SECONDS) continue;
        if (std::optional<engine::Vec3> to = NearestInside(*areas, at, INSET)) Begin(w, *to);
        w.still = w.out = 0.0f;
    }
}

void RubbishKeeper::Begin(Watch& w, const engine::Vec3& to) {
    engine::Transform& piece = *w.piece;
    auto* body = piece.GetGameObject().GetComponent<engine::Rigidbody>();
    if (!body) return;
    body->SetVelocity(engine::Vec3(0.0f));
    body->SetAngularVelocity(engine::Vec3(0.0f));
    // Kinematic, so gravity and contacts do not fight the positions Glide sets.
    body->SetIsKinematic(true);
    Slide s{w.piece, piece.Position(), to + engine::Vec3(0, 0.002f, 0), piece.Rotation(), Upright(piece.Rotation())};
    engine::Log::Debug(fmt::format("keeper: {} slides back from ({:.3f}, {:.3f}, {:.3f}) to ({:.3f}, {:.3f}, {:.3f})",
                                   piece.GetGameObject().Name(), s.from.x, s.from.y, s.from.z, s.to.x, s.to.y,
                                   s.to.z));
    // The time follows from the distance at SLIDE_SPEED, held between SLIDE_MIN and SLIDE_MAX.
    s.length = std::clamp(glm::length(s.to - s.from) / SLIDE_SPEED, SLIDE_MIN, SLIDE_MAX);
    slides.push_back(s);
}

void RubbishKeeper::Glide(float dt) {
    std::vector<Slide> going;
    for (Slide& s : slides) {
        engine::Transform* piece = s.piece.Get();
        // A piece destroyed or hidden on the way simply drops out of the list.
        if (!piece || !piece->GetGameObject().ActiveInHierarchy()) continue;
        if (pm.getObject && piece->IsChildOf(*pm.getObject)) {
            Finish(s);  // the shovel took it on the way
            continue;
        }
        s.seconds += dt;
        const float t = std::clamp(s.seconds / s.length, 0.0f, 1.0f);
        // Slow at both ends: t 0.25 gives 0.156, t 0.5 gives 0.5.
        const float eased = t * t * (3.0f - 2.0f * t);
        // A low hop over whatever lies between (a lip, an edge), higher when the way back climbs.
        const float hop = (0.05f + std::max(0.0f, s.to.y - s.from.y) * 0.5f) * 4.0f * t * (1.0f - t);
        // The hop is zero at both ends and highest at t 0.5: 0.05 on the level, 0.25 for a climb
        // of 0.4.
        piece->SetPosition(glm::mix(s.from, s.to, eased) + engine::Vec3(0, hop, 0));
        piece->SetRotation(glm::slerp(s.fromTurn, s.toTurn, eased));
        if (t >= 1.0f)
            Finish(s);
        else
            going.push_back(s);
    }
    slides = std::move(going);
}

void RubbishKeeper::Finish(const Slide& s) {
    if (!s.piece) return;
    if (auto* body = s.piece->GetGameObject().GetComponent<engine::Rigidbody>()) {
        // Dynamic again and at rest, so the piece settles from the slight lift Begin added to the
        // target.
        body->SetIsKinematic(false);
        body->SetVelocity(engine::Vec3(0.0f));
    }
}

}  // namespace scour

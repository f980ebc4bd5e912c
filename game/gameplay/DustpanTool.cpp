/*
 * Gathers pieces into the shovel and takes a full load to the bin. A trigger contact hangs the
 * piece on the load object and counts it, and the level script decides when the shovel is full.
 * AimAt stores the destination, Travel moves one step toward it per call, and arrival resets the
 * count and empties the load. All of this state lives in PlayerMgr, which the other tools' code
 * can read as well.
 */
#include "game/gameplay/DustpanTool.h"

#include <algorithm>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/bus/Send.h"
#include "game/gameplay/Handling.h"
#include "game/gameplay/PlayerMgr.h"

namespace scour {

void DustpanTool::OnTriggerContact(engine::Collider& other) {
    engine::GameObject& go = other.GetGameObject();
    if (!go.CompareTag("Obstacle") && !go.CompareTag("Target")) return;
    if (!pm.getObject) return;
    engine::Transform& piece = go.GetTransform();
    piece.SetParent(pm.getObject.Get());
    // A piece can touch the trigger repeatedly; the list lets it count once, though every contact
    // parents it again.
    if (!handling::Contains(pm.rubbishList, &piece)) {
        go.SetLayer(handling::CARRIED_LAYER);
        if (auto* body = go.GetComponent<engine::Rigidbody>()) body->SetVelocity(engine::Vec3(0.0f));
        pm.rubbishList.emplace_back(&piece);
        ++pm.currentRubbish;
        // A job's count of pieces in its view fills the shovel.
        if (pm.script.FillsShovel(pm.ViewName(), pm.currentRubbish)) {
            // A mop in the hand is put down properly and the hand cleared; otherwise the mop is
            // merely hidden.
            if (pm.currentTool && pm.currentTool == pm.mop) {
                pm.PutDownTool();
                pm.currentTool = {};
            } else {
                handling::SetShown(pm.mop, false);
            }
            if (pm.script.fullShovelEmptiesHand) pm.currentTool = {};
            // The load rides to the bin: nothing on it moves or touches anything on the way.
            for (int i = 0; i < pm.getObject->ChildCount(); ++i) {
                engine::GameObject& carried = pm.getObject->GetChild(i)->GetGameObject();
                if (auto* body = carried.GetComponent<engine::Rigidbody>())
                    body->SetConstraints(engine::FreezeAll);
                for (auto* collider : carried.GetComponents<engine::Collider>()) collider->SetEnabled(false);
            }
            pm.isFull = true;
            Send::SendMsg(SendType::SetImgPos);
        }
    }
    if (pm.script.piecesStayUpright)
        if (auto* body = go.GetComponent<engine::Rigidbody>()) body->SetConstraints(engine::FreezePositionY);
}

void DustpanTool::AimAt(const engine::Vec2& screen) {
    if (!pm.currentCa || !pm.shovel) return;
    // The z of a screen point is its depth from the camera. Projecting the bin's pixel back at the
    // shovel's own depth gives a point in the room; its height is not used, since Travel keeps the
    // shovel's.
    const float depth = pm.currentCa->WorldToScreenPoint(pm.shovel->Position()).z;
    pm.shovelMovePos = pm.currentCa->ScreenToWorldPoint(engine::Vec3(screen.x, screen.y, depth));
}

void DustpanTool::Travel() {
    if (!pm.shovel) {
        // The shovel went with its scene: nothing can arrive any more.
        pm.isFull = false;
        pm.currentRubbish = 0;
        return;
    }
    const engine::Vec3 position = pm.shovel->Position();
    const engine::Vec3 target(pm.shovelMovePos.x, position.y, pm.shovelMovePos.z);
    const float distance = glm::length(target - position);
    if (distance > 0.01f) {
        // The step is capped at what is left, so the shovel cannot overshoot: with 0.015 units to
        // go and a frame of 0.02 s, it moves 0.015. The next call then finds the distance within
        // 0.01 and empties the load. That threshold also keeps the division below away from zero.
        const float step = std::min(SPEED * engine::Time::DeltaTime(), distance);
        pm.shovel->SetPosition(position + (target - position) * (step / distance));
        return;
    }
    // Reset before Empty, so the level script called from there already sees a shovel that is not
    // full.
    pm.currentRubbish = 0;
    pm.isFull = false;
    Empty();
}

void DustpanTool::Empty() {
    if (!pm.getObject) return;
    engine::Transform& load = *pm.getObject;
    if (load.ChildCount() > 0) {
        handling::Play("bin");
        const std::string first = load.GetChild(0)->GetGameObject().Name();
        // A prefix test: any name beginning with "fly" is sent as plain "fly", whatever follows
        // it.
        if (first.rfind("fly", 0) == 0)
            Send::SendMsg(SendType::ChangeImage, {"fly"});
        else if (load.ChildCount() >= 2)
            Send::SendMsg(SendType::ChangeTwoImage, {first, load.GetChild(1)->GetGameObject().Name()});
        else
            Send::SendMsg(SendType::ChangeImage, {first});  // a load of one piece shows that piece
    }
    // Detaching the first child moves the next one to index 0, and that is what ends the loop.
    // Pieces are deactivated, not destroyed.
    while (load.ChildCount() > 0) {
        engine::Transform& piece = *load.GetChild(0);
        ++pm.rubbishCount;
        piece.GetGameObject().SetActive(false);
        piece.SetParent(nullptr);
        pm.Runner().PieceEmptied();
    }
}

}  // namespace scour

/*
 * Merges mouse and finger events into one pointer for Input: a press passes only while neither
 * device holds it, a release only from the holder. PauseLatch separately keeps one pending change
 * until Take collects it.
 */
#include "engine/platform/PrimaryPointer.h"

#include <utility>

#include "engine/input/Input.h"

namespace engine {

void PrimaryPointer::MouseDown(Vec2 p) {
    if (finger || mouseHeld) return;
    mouseHeld = true;
    Input::PointerDown(p);
}

void PrimaryPointer::MouseMove(Vec2 p) {
    if (finger) return;
    Input::PointerMove(p);
}

void PrimaryPointer::MouseUp(Vec2 p) {
    if (!mouseHeld) return;
    mouseHeld = false;
    Input::PointerUp(p);
}

void PrimaryPointer::FingerDown(int64_t id, Vec2 p) {
    if (finger || mouseHeld) return;
    finger = id;
    Input::PointerDown(p);
}

void PrimaryPointer::FingerMove(int64_t id, Vec2 p) {
    // An empty finger equals no id, so a finger ignored when it went down stays ignored after the
    // holder lifts.
    if (finger != id) return;
    Input::PointerMove(p);
}

void PrimaryPointer::FingerUp(int64_t id, Vec2 p) {
    if (finger != id) return;
    finger.reset();
    Input::PointerUp(p);
}

bool PauseLatch::Set(bool value) {
    if (paused == value) return false;
    paused = value;
    // Repeats returned above, so a pending change is always the opposite value: pause then resume
    // leaves nothing to take.
    change = change && *change != value ? std::nullopt : std::optional<bool>(value);
    return true;
}

std::optional<bool> PauseLatch::Take() {
    return std::exchange(change, std::nullopt);
}

}  // namespace engine

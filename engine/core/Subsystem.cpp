/*
 * Gives the frame phases printable names and packs a subsystem's phases into a bit mask.
 */
#include "engine/core/Subsystem.h"

namespace engine {

const char* FramePhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::AfterUpdate:
            return "AfterUpdate";
        case FramePhase::FixedStep:
            return "FixedStep";
        case FramePhase::Tweens:
            return "Tweens";
        case FramePhase::Late:
            return "Late";
        case FramePhase::Render:
            return "Render";
    }
    return "?";
}

Subsystem::Subsystem(std::string n, std::initializer_list<FramePhase> phases) : name(std::move(n)) {
    // Bit p stands for phase p: {FixedStep, Late} gives 2 | 8 = 10.
    for (FramePhase p : phases) phaseMask |= 1u << static_cast<int>(p);
}

}  // namespace engine

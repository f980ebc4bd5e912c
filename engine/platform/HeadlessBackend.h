#pragma once
// No window and no sound: fixed 1/60 s frames as fast as the machine allows, pointer input from an
// optional input script. Deterministic for a given script and seed.
#include <optional>

#include "engine/input/InputScript.h"
#include "engine/platform/Backend.h"

namespace engine {

class HeadlessBackend : public Backend {
  public:
    static constexpr float FRAME_DELTA = 1.0f / 60.0f;

    explicit HeadlessBackend(std::optional<InputScript> script = std::nullopt) : input(std::move(script)) {}
    bool Poll() override;
    float FrameDelta() override { return FRAME_DELTA; }

    InputScript* Script() { return input ? &*input : nullptr; }

  private:
    std::optional<InputScript> input;
};

}  // namespace engine

#pragma once
// The startup component on the first scene's startup object: the entry point of the game's own code.
#include "game/core/SingletonBehaviour.h"

namespace scour {

class Launch : public SingletonBehaviour<Launch> {
  public:
    // The framework's name and version, as the start-up banner shows them (and scour --version).
    static constexpr const char* FRAMEWORK = "ZephFrameWork";
    static constexpr const char* FRAMEWORK_VERSION = "0.1.5";

    void Awake() override;
    void Start() override { InitClient(); }
    // The frame tick: the gameplay controller reads the pointer.
    void Update() override;

    void InitClient();
    void InitLogic();
};

}  // namespace scour

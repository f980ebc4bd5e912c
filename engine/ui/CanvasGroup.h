#pragma once
// Fades and gates a whole UI subtree: its alpha multiplies into the effective alpha of every graphic
// on its object and below; with interactable false no button there takes clicks; with blocksRaycasts
// false the UI ray cast passes through everything there. Groups nest (the values of all groups above
// combine) unless a group sets ignoreParentGroups.
#include "engine/core/Component.h"

namespace engine {

void RegisterEngineComponents();

class CanvasGroup : public Component {
  public:
    float Alpha() const { return alpha; }
    void SetAlpha(float value);  // kept within 0..1
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
    bool IgnoreParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups = value; }

    // What the enabled groups on `go` and above it add up to.
    struct Combined {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Combined At(const GameObject& go);

  private:
    friend void RegisterEngineComponents();
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine

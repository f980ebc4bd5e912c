#pragma once
// A text that shows a prefix and a number, and rolls the number to a new target over animTime seconds
// of game time instead of jumping. Small changes (at most skipNumLimit), the first target, the first
// target after the text was disabled, and any target while animTime is 0 or less show at once.
#include <cstdint>
#include <string>

#include "engine/ui/Text.h"

namespace scour {

class AnimText : public engine::Text {
  public:
    std::string headStr;
    float animTime = 0.5f;
    float curAnimTime = 0.0f;  // counting while below animTime
    int32_t targetValue = 0;
    int32_t curValue = 0;
    int32_t lastValue = 0;
    bool skipAnim = true;
    int32_t skipNumLimit = 3;

    void SetHeadStr(std::string _headStr) { headStr = std::move(_headStr); }
    void SetAnimTime(float _animTime) { animTime = _animTime; }
    void SetTarget(int32_t _targetValue);
    // Writes headStr + curValue into the text.
    void Texthandle();

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // Registers the type with its fields (the text's look as well as the count's settings).
    static void Register();

  private:
    // The text's own look, as the file gives it (the string itself is always headStr + the number).
    int fontSizeField = 14;
    engine::TextAnchor alignmentField = engine::TextAnchor::UpperLeft;
};

}  // namespace scour

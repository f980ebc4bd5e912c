/*
 * Rolls the shown number towards a target as game time passes. SetTarget starts a count by setting
 * curAnimTime to 0, or ends it by setting it to animTime; Update advances only while curAnimTime
 * is below animTime. A new target during a count starts from the number shown at that moment.
 */
#include "game/ui/AnimText.h"

#include <cstdlib>

#include "engine/core/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "game/core/ToolMgr.h"

namespace scour {

void AnimText::SetTarget(int32_t v) {
    // Widened to 64 bits because the difference of two int32_t values may not fit in 32.
    const int64_t d = std::llabs(static_cast<int64_t>(curValue) - v);
    // With no time to count in, a large change would never be shown: it is shown at once like a small one.
    if (d > skipNumLimit && !skipAnim && animTime > 0.0f) {
        curAnimTime = 0.0f;
        targetValue = v;
        lastValue = curValue;
        return;
    }
    skipAnim = false;
    curAnimTime = animTime;
    targetValue = curValue = lastValue = v;
    Texthandle();
}

void AnimText::Texthandle() {
    SetText(headStr + std::to_string(curValue));
}

void AnimText::Awake() {
    SetFontSize(fontSizeField);
    SetAlignment(alignmentField);
}

void AnimText::Update() {
    // With both times at 0 this returns as well, so the division below is not reached.
    if (curAnimTime >= animTime) return;
    curAnimTime += engine::Time::DeltaTime();
    curValue = ToolMgr::Lerp(lastValue, targetValue, curAnimTime / animTime);
    // The last step can overshoot: from 0.48 of 0.5 seconds, a 0.03 second frame gives a factor of
    // 1.02, so the exact target is put in.
    if (curAnimTime >= animTime) curValue = targetValue;
    Texthandle();
}

void AnimText::OnDisable() {
    Text::OnDisable();
    skipAnim = true;
}

void AnimText::Register() {
    auto b = engine::ComponentRegistry::Register<AnimText>("AnimText");
    b.Field("color", static_cast<engine::Color AnimText::*>(&AnimText::color))
        .Field("raycastTarget", static_cast<bool AnimText::*>(&AnimText::raycastTarget))
        .Field("fontSize", &AnimText::fontSizeField)
        .Field("alignment", &AnimText::alignmentField)
        .Field("headStr", &AnimText::headStr)
        .Field("animTime", &AnimText::animTime)
        .Field("skipNumLimit", &AnimText::skipNumLimit);
}

}  // namespace scour

#pragma once
// Small shared helpers: random choice, delayed calls, time and language texts, integer interpolation,
// curves and colours. Every operation is static.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"

namespace scour {

// The platform's system-language values.
enum class SystemLanguage : int32_t {
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

class ToolMgr : public Singleton<ToolMgr> {
  public:
    // a for t <= 0, b for t >= 1, otherwise a + (b - a) * t with the product taken in single precision
    // and truncated toward zero (the animated numbers count with it).
    static int Lerp(int a, int b, float t);
    static int64_t Lerp(int64_t a, int64_t b, float t);

    // Uniform integers: [min, max) and [min, max].
    static int Range(int min, int max) { return engine::Random::Range(min, max); }
    static int RangeWithMax(int min, int max) { return engine::Random::RangeInclusive(min, max); }
    static bool RangeTrueOrFalse() { return engine::Random::Value() >= 0.5f; }

    // One element: itself; two or more: a uniform integer from list[0] to list[1], both included.
    static int RandomRange(const std::vector<int>& list);

    // Removes a uniformly chosen element and returns it.
    template <class T>
    static T RandomAndRemove(std::vector<T>& list) {
        if (list.empty()) {
            engine::Log::Error("getrandom list is null");
            return T{};
        }
        const int index = Range(0, static_cast<int>(list.size()));
        T picked = std::move(list[static_cast<size_t>(index)]);
        list.erase(list.begin() + index);
        return picked;
    }

    // An element chosen with the chance of its weight; the empty value when every weight is 0.
    template <class T>
    static T RandomWithWeight(const std::vector<T>& list, const std::vector<int>& weightList) {
        if (list.empty()) {
            engine::Log::Error("getrandom list is null");
            return T{};
        }
        if (list.size() == 1) return list[0];
        if (list.size() != weightList.size()) {
            engine::Log::Error("list and weight count is unique");
            return list[0];
        }
        int sum = 0;
        for (int w : weightList) sum += w;
        const int r = Range(0, sum);
        int running = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            running += weightList[i];
            if (running > r) return list[i];
        }
        return T{};
    }

    // Calls callBack after delayTime seconds of scaled game time (on CoDelegator).
    static void DelayCallBack(std::function<void()> callBack, float delayTime);
    static engine::Routine CoDelayCallBack(std::function<void()> callBack, float delayTime);

    // "mm:ss" of a number of seconds ("--:--" for 0 unless containZero); minutes are not capped.
    static std::string GetTimeDesc(float _second, bool containZero);
    // The display name of a language in that language; "English" for the ones without a text.
    static std::string GetLangDesc(SystemLanguage lang);

    // The quadratic Bezier point at t.
    static engine::Vec3 GetPoint(const engine::Vec3& startPoint, const engine::Vec3& midPoint,
                                 const engine::Vec3& endPoint, float t);
    // vertexCount points along the curve, evenly in t, the last one exactly endPoint.
    static std::vector<engine::Vec3> Bezier(const engine::Vec3& startPoint, const engine::Vec3& midPoint,
                                            const engine::Vec3& endPoint, float vertexCount);
    // count points on the circle, the first straight above the centre, going clockwise.
    static std::vector<engine::Vec2> GetCirclePoint(const engine::Vec2& center, float r, int count);

    // Red, green and blue as six upper-case hexadecimal digits, no "#".
    static std::string ColorToHex(const engine::Color& color);
    // "#RRGGBB", "#RRGGBBAA" or a colour name; on failure an error line and (0, 0, 0, 0).
    static engine::Color HexToColor(std::string_view hex);
    // The point where a ray from `camera` through the screen point `pos` (pixels, y up) first meets a
    // collider of the layer `layerName`, at most `RAY_DIS` away; nothing when it meets none or the layer
    // has no name in the layer table.
    static std::optional<engine::Vec3> RayToPoint(const engine::Vec2& pos, float RAY_DIS,
                                                  std::string_view layerName, const engine::Camera& camera);

  private:
    friend class Singleton<ToolMgr>;
    ToolMgr() = default;
};

}  // namespace scour

/*
 * Collects independent helpers for blending numbers, random picks, delayed calls, display texts,
 * curve and circle points, colours and ray casts. They keep no state of their own. Bezier samples
 * GetPoint, HexToColor uses the local digit parser and colour table, and DelayCallBack hands its
 * routine to CoDelegator. Unusable input mostly gives a fallback such as 0, an empty list,
 * transparent black or nullopt, not an exception.
 */
#include "game/core/ToolMgr.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/TagsAndLayers.h"
#include "engine/physics/Physics.h"
#include "game/core/CoDelegator.h"
#include "game/core/EnumNames.h"

namespace scour {

// Values of t outside 0 to 1 return an end exactly, so the result never overshoots.
int ToolMgr::Lerp(int a, int b, float t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    // The difference in 64 bits: b - a does not fit an int for ends far apart.
    const float product = static_cast<float>(static_cast<int64_t>(b) - a) * t;
    // The cast cuts the step toward zero, so results lean toward a: from 0 to 10 at 0.25 gives 2,
    // from 10 to 0 gives 8.
    return static_cast<int>(a + static_cast<int64_t>(product));
}

int64_t ToolMgr::Lerp(int64_t a, int64_t b, float t) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    // Subtracted as unsigned because wrap-around is defined there, while signed overflow is not.
    const auto difference = static_cast<int64_t>(static_cast<uint64_t>(b) - static_cast<uint64_t>(a));
    return a + static_cast<int64_t>(static_cast<float>(difference) * t);
}

// Only the first two elements count as bounds and later ones are ignored. A single element is
// returned as it is, and an empty list logs an error and gives 0.
int ToolMgr::RandomRange(const std::vector<int>& list) {
    if (list.empty()) {
        engine::Log::Error("getrandom list is null");
        return 0;
    }
    if (list.size() == 1) return list[0];
    return RangeWithMax(list[0], list[1]);
}

// The routine runs on CoDelegator, which survives scene loads, so whatever callBack captures must
// still be alive when the delay ends.
void ToolMgr::DelayCallBack(std::function<void()> callBack, float delayTime) {
    CoDelegator::Coroutine(CoDelayCallBack(std::move(callBack), delayTime));
}

// Parameters are taken by value because the coroutine keeps its copies across the wait; a
// reference could dangle by then. An empty callBack is skipped, since calling it would throw.
engine::Routine ToolMgr::CoDelayCallBack(std::function<void()> callBack, float delayTime) {
    co_await engine::WaitForSeconds{delayTime};
    // cppcheck-suppress missingReturn ; a coroutine returns through its promise
    if (callBack) callBack();
}

std::string ToolMgr::GetTimeDesc(float _second, bool containZero) {
    // A countdown that ran past its end reads as no time left (and NaN as none at all).
    if (!(_second > 0)) _second = 0;
    // Only exactly zero gives the dashes: 0.4 passes this test and reads "00:00".
    if (_second == 0 && !containZero) return "--:--";
    // 2147483648 is the first float too large for int, and casting it would be undefined, so
    // larger times stop at the int maximum. Otherwise the fraction is dropped: 125.7 becomes 125
    // and reads "02:05".
    const int s = _second >= 2147483648.0f ? 2147483647 : static_cast<int>(_second);
    const int minutes = s / 60;
    const int seconds = s - 60 * minutes;
    // Below 600 seconds the minutes have one digit and need the padding. There are no hours: 3725
    // seconds reads "62:05".
    const std::string minuteText = s < 600 ? fmt::format("0{}", minutes) : fmt::format("{}", minutes);
    const std::string secondText = seconds <= 9 ? fmt::format("0{}", seconds) : fmt::format("{}", seconds);
    return fmt::format("{0}:{1}", minuteText, secondText);
}

std::string ToolMgr::GetLangDesc(SystemLanguage lang) {
    switch (lang) {
        case SystemLanguage::Chinese:
            return "中文";
        case SystemLanguage::Dutch:
            return "Nederlands";
        case SystemLanguage::English:
            return "English";
        case SystemLanguage::French:
            return "Français";
        case SystemLanguage::German:
            return "Deutsch";
        case SystemLanguage::Greek:
            return "Ελληνικά";
        case SystemLanguage::Italian:
            return "Italiano";
        case SystemLanguage::Japanese:
            return "日本語";
        case SystemLanguage::Korean:
            return "한국의";
        case SystemLanguage::Portuguese:
            return "Português (BR)";
        // These two values carry the Portuguese (PT) and Latin-American Spanish texts on purpose.
        case SystemLanguage::Romanian:
            return "Português (PT)";
        case SystemLanguage::Russian:
            return "Русский";
        case SystemLanguage::SerboCroatian:
            return "Español (AL)";
        case SystemLanguage::Spanish:
            return "Español (ES)";
        case SystemLanguage::Turkish:
            return "Türk";
        case SystemLanguage::Ukrainian:
            return "Українська";
        default:
            return "English";
    }
}

// A quadratic Bezier curve. The weights sum to 1; at t = 0.5 they are 0.25, 0.5 and 0.25, so
// midPoint pulls the curve without generally lying on it. t is not clamped.
engine::Vec3 ToolMgr::GetPoint(const engine::Vec3& startPoint, const engine::Vec3& midPoint,
                               const engine::Vec3& endPoint, float t) {
    const float u = 1 - t;
    return u * u * startPoint + 2 * u * t * midPoint + t * t * endPoint;
}

std::vector<engine::Vec3> ToolMgr::Bezier(const engine::Vec3& startPoint, const engine::Vec3& midPoint,
                                          const engine::Vec3& endPoint, float vertexCount) {
    std::vector<engine::Vec3> points;
    if (!(vertexCount > 0)) return points;  // no points to end the curve with
    const float step = 1 / vertexCount;
    // A fractional count rounds up: 2.5 gives the indices 0, 1 and 2.
    for (int i = 0; static_cast<float>(i) < vertexCount; ++i)
        points.push_back(GetPoint(startPoint, midPoint, endPoint, static_cast<float>(i) * step));
    // The last sample falls short of t = 1, so it is replaced to make the curve end exactly. With
    // a count of 4 the samples are at 0, 0.25, 0.5 and 0.75, and the last becomes endPoint.
    points.back() = endPoint;
    return points;
}

std::vector<engine::Vec2> ToolMgr::GetCirclePoint(const engine::Vec2& center, float r, int count) {
    std::vector<engine::Vec2> points;
    if (count <= 0) return points;
    points.reserve(static_cast<size_t>(count));
    const float step = 360.0f / static_cast<float>(count);
    float angle = 0;
    for (int i = 0; i < count; ++i) {
        const float rad = angle * engine::DEG2RAD;
        // Sine drives x and cosine y, so the points start at center.y + r and move toward positive
        // x first. Four points with radius 1 around the origin are about (0,1), (1,0), (0,-1) and
        // (-1,0); the first is not repeated.
        points.emplace_back(center.x + std::sin(rad) * r, center.y + std::cos(rad) * r);
        angle += step;
    }
    return points;
}

namespace {

int ToByte(float component) {
    const float c = component < 0 ? 0 : (component > 1 ? 1 : component);
    // A component of 0.5 gives 127.5, which rounds to 128.
    return static_cast<int>(std::nearbyint(c * 255.0f));  // the default mode: a half goes to even
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<engine::Color> ParseHexDigits(std::string_view digits) {
    // Both accepted lengths are even, which keeps digits[i + 1] in range below.
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    // Alpha starts at 1, so six digits give an opaque colour.
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < digits.size(); i += 2) {
        const int hi = HexDigit(digits[i]), lo = HexDigit(digits[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return engine::Color(parts[0], parts[1], parts[2], parts[3]);
}

// Digits here carry no '#', because they go straight to ParseHexDigits.
constexpr std::pair<std::string_view, std::string_view> COLOR_NAMES[] = {
    {"red", "FF0000"},       {"cyan", "00FFFF"},   {"blue", "0000FF"},    {"darkblue", "0000A0"},
    {"lightblue", "ADD8E6"}, {"purple", "800080"}, {"yellow", "FFFF00"},  {"lime", "00FF00"},
    {"fuchsia", "FF00FF"},   {"white", "FFFFFF"},  {"silver", "C0C0C0"},  {"grey", "808080"},
    {"gray", "808080"},      {"black", "000000"},  {"orange", "FFA500"},  {"brown", "A52A2A"},
    {"maroon", "800000"},    {"green", "008000"},  {"olive", "808000"},   {"navy", "000080"},
    {"teal", "008080"},      {"aqua", "00FFFF"},   {"magenta", "FF00FF"},
};

}  // namespace

std::string ToolMgr::ColorToHex(const engine::Color& color) {
    return fmt::format("{:02X}{:02X}{:02X}", ToByte(color.r), ToByte(color.g), ToByte(color.b));
}

// Text with a leading '#' is read as digits, anything else as a colour name. Bare digits, as
// ColorToHex returns them, therefore need the '#' added first.
engine::Color ToolMgr::HexToColor(std::string_view hex) {
    std::optional<engine::Color> color;
    if (!hex.empty() && hex[0] == '#') {
        color = ParseHexDigits(hex.substr(1));
    } else {
        for (const auto& [name, digits] : COLOR_NAMES)
            if (EqualsIgnoreCase(name, hex)) color = ParseHexDigits(digits);
    }
    if (color) return *color;
    engine::Log::Error(fmt::format("Hex {} To Color Failed!", hex));
    return engine::Color(0, 0, 0, 0);
}

std::optional<engine::Vec3> ToolMgr::RayToPoint(const engine::Vec2& pos, float RAY_DIS,
                                                std::string_view layerName, const engine::Camera& camera) {
    const int layer = engine::TagsAndLayers::NameToLayer(layerName);
    // An unknown layer must stop here, because shifting by a negative number below would be
    // undefined.
    if (layer < 0) return std::nullopt;
    engine::RaycastHit hit;
    // The mask has just this layer's bit set, for example 256 for layer 8, so objects on other
    // layers do not count as hits.
    if (!engine::Physics::Raycast(camera.ScreenPointToRay(pos), RAY_DIS, 1u << layer, hit))
        return std::nullopt;
    return hit.point;
}

}  // namespace scour

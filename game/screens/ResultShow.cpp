/*
 * Plays the win panel's show: stars pop in, the score counts up, coins fly into the gold counter
 * and confetti bursts. Bind must come first, as it finds the parts, makes the copies and fixes
 * their paths; Play then resets the state, and Update feeds the elapsed time to Step until Length
 * is reached. Poses follow from that time alone, so a slow frame skips ahead without drifting.
 * What must happen once (sounds, launch, gold count) is guarded by starsShown, coinsLanded,
 * confettiOut and goldCounting.
 */
#include "game/screens/ResultShow.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/resources/SoundMgr.h"
#include "game/ui/AnimText.h"

namespace scour {

namespace {

// A fast rise that slows towards the end.
float EaseOut(float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    // Half way through, 1 - 0.5 cubed has already covered 0.875 of the way.
    return 1.0f - (1.0f - u) * (1.0f - u) * (1.0f - u);
}

// Grows from 0 past 1 and settles back at 1.
float EaseOutBack(float u) {
    u = std::clamp(u, 0.0f, 1.0f) - 1.0f;
    constexpr float k = 1.70158f;
    // u now runs from -1 to 0: the terms cancel to 0 at the start, give about 1.09 half way and 1
    // at the end.
    return 1.0f + (k + 1.0f) * u * u * u + k * u * u;
}

// The cast gives null for null, so the result of a failed Find can be passed straight in.
engine::RectTransform* AsRect(engine::Transform* t) {
    return dynamic_cast<engine::RectTransform*>(t);
}

// Called for the same parts frame after frame; testing first means SetActive runs only on a
// change.
void Show(engine::Transform* t, bool shown) {
    if (t && t->GetGameObject().ActiveSelf() != shown) t->GetGameObject().SetActive(shown);
}

constexpr engine::Color CONFETTI_COLOURS[] = {
    {0.98f, 0.36f, 0.42f, 1.0f}, {1.0f, 0.8f, 0.2f, 1.0f},  {0.3f, 0.78f, 0.45f, 1.0f},
    {0.3f, 0.62f, 0.98f, 1.0f},  {0.8f, 0.45f, 0.95f, 1.0f}, {1.0f, 0.6f, 0.25f, 1.0f},
};

}  // namespace

int32_t ResultShow::ScoreAt(int32_t score, float t) {
    if (t >= SCORE_TIME) return score;
    if (t <= 0.0f) return 0;
    // A score of 800 stands at 700 half way. The double holds any int32_t exactly, which a float
    // cannot.
    return static_cast<int32_t>(std::lround(static_cast<double>(score) * EaseOut(t / SCORE_TIME)));
}

int ResultShow::StarsShownAt(int stars, float t) {
    int shown = 0;
    for (int n = 1; n <= stars; ++n)
        if (t >= StarTime(n)) shown = n;
    return shown;
}

int ResultShow::CoinCount(int32_t earned) {
    if (earned <= 0) return 0;
    // Whole-number division, then at least 3: earning 12 gives 1, raised to 3.
    return std::clamp(earned / 10, 3, MAX_COINS);
}

// When the score, the last star's pop and the last coin are done; Length adds the confetti. No
// stars are timed as one, in line with Play's lower limit.
float ResultShow::SettleTime(int stars, int coins) {
    float end = std::max(SCORE_TIME, StarTime(std::max(stars, 1)) + STAR_POP);
    if (coins > 0) end = std::max(end, CoinLandTime(coins - 1));
    return end;
}

float ResultShow::Length(int stars, int coins) {
    float end = std::max(SCORE_TIME, StarTime(std::max(stars, 1)) + STAR_POP);
    end = std::max(end, StarTime(std::max(stars, 1)) + CONFETTI_LIFE);
    if (coins > 0) end = std::max(end, CoinLandTime(coins - 1));
    return end;
}

std::vector<ResultShow::Piece> ResultShow::Copies(engine::Transform* templ, int count) {
    std::vector<Piece> pieces;
    if (!templ) return pieces;
    // Switched off before copying, and the template itself stays hidden. A copy without a
    // RectTransform is left out, so the list can be shorter than count.
    templ->GetGameObject().SetActive(false);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* copy = engine::Instantiate(templ->GetGameObject(), templ->Parent(), false);
        Piece p;
        p.rt = AsRect(&copy->GetTransform());
        if (p.rt) pieces.push_back(p);
    }
    return pieces;
}

void ResultShow::Bind(engine::Transform& panel, engine::Text* scoreText, AnimText* goldText,
                      engine::Transform* earned) {
    score = scoreText;
    gold = goldText;
    for (int n = 1; n <= 3; ++n) fills[n - 1] = panel.Find("Stars/Star" + std::to_string(n) + "/Fill");
    coins = Copies(panel.Find("Coins/Coin"), MAX_COINS);
    confetti = Copies(panel.Find("Confetti/Piece"), CONFETTI);
    if (auto* from = AsRect(earned)) coinFrom = from->AnchoredPosition();
    // Into the counter's coin, or the counter itself when it has none.
    engine::Transform* counter = panel.Find("imgCoin");
    if (!counter && goldText) counter = &goldText->GetTransform();
    if (auto* to = AsRect(counter)) coinTo = to->AnchoredPosition();
    if (auto* at = AsRect(panel.Find("Stars"))) burstAt = at->AnchoredPosition();
    // Each copy's own path and colour, the same every show.
    std::minstd_rand rng(7);
    const auto uniform = [&rng](float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(rng() - rng.min()) / static_cast<float>(rng.max() - rng.min());
    };
    // Each coin starts near the earned text, is drawn towards its own bend point above it and ends
    // within 4 units of the counter.
    for (Piece& c : coins) {
        c.from = coinFrom + engine::Vec2(uniform(-40.0f, 40.0f), uniform(-8.0f, 8.0f));
        c.bend = coinFrom + engine::Vec2(uniform(-240.0f, 240.0f), uniform(120.0f, 200.0f));
        c.to = coinTo + engine::Vec2(uniform(-4.0f, 4.0f), 0.0f);
        c.spin = uniform(8.0f, 14.0f);
        c.phase = uniform(0.0f, 6.28f);
    }
    int k = 0;
    for (Piece& p : confetti) {
        const float angle = uniform(-1.4f, 1.4f);  // from straight up, radians
        const float speed = uniform(300.0f, 720.0f);
        // At most 1.4 radians from straight up the cosine stays above 0, so every piece starts
        // upwards.
        p.velocity = engine::Vec2(std::sin(angle) * speed, std::cos(angle) * speed);
        p.spin = uniform(6.0f, 16.0f);
        p.phase = uniform(0.0f, 6.28f);
        p.colour = CONFETTI_COLOURS[k++ % std::size(CONFETTI_COLOURS)];
        p.rt->SetSizeDelta(engine::Vec2(uniform(10.0f, 16.0f), uniform(18.0f, 28.0f)));
        if (auto* image = p.rt->GetGameObject().GetComponent<engine::Image>()) image->SetColor(p.colour);
    }
}

void ResultShow::Play(int starCount, int32_t scoreValue, int32_t before, int32_t after, int32_t earned) {
    playing = true;
    elapsed = 0.0f;
    stars = std::clamp(starCount, 1, 3);
    scoreTarget = std::max(scoreValue, 0);
    goldBefore = before;
    goldAfter = after;
    // Capped by the copies that exist, as StepCoins indexes coins up to coinCount.
    coinCount = std::min(CoinCount(earned), static_cast<int>(coins.size()));
    starsShown = coinsLanded = 0;
    goldCounting = confettiOut = false;
    for (auto& f : fills) Show(f.Get(), false);
    for (Piece& c : coins) Show(c.rt.Get(), false);
    for (Piece& p : confetti) Show(p.rt.Get(), false);
    if (gold) {
        // From the balance before the win, at once; the count starts as the first coin lands.
        gold->skipAnim = true;
        gold->SetTarget(goldBefore);
    }
    // Draws the first frame now, so the previous show's score is not left standing until the next
    // Update.
    Step(0.0f);
}

void ResultShow::Update() {
    if (!playing) return;
    elapsed += engine::Time::DeltaTime();
    Step(elapsed);
}

void ResultShow::Step(float t) {
    if (score) score->SetText("SCORE " + std::to_string(ScoreAt(scoreTarget, t)));
    for (int n = 1; n <= 3; ++n) StepStar(n, t);
    const int shown = StarsShownAt(stars, t);
    // Runs from the last star sounded to the newest, so a long frame that passes two stars plays
    // both sounds.
    for (int n = starsShown + 1; n <= shown; ++n) SoundMgr::Instance().PlaySound(SoundMgr::StarSound(n));
    starsShown = shown;
    if (!confettiOut && t >= StarTime(stars)) LaunchConfetti();
    StepCoins(t);
    StepConfetti(t);
    // Tested after the steps, so the frame that passes the end still sets the final score and
    // poses.
    if (t >= Length(stars, coinCount)) playing = false;
}

void ResultShow::StepStar(int n, float t) {
    engine::Transform* fill = fills[n - 1].Get();
    if (!fill) return;
    const bool shown = n <= stars && t >= StarTime(n);
    Show(fill, shown);
    if (!shown) return;
    const float s = EaseOutBack((t - StarTime(n)) / STAR_POP);
    fill->SetLocalScale(engine::Vec3(s, s, 1.0f));
}

int ResultShow::CoinsFlying() const {
    return static_cast<int>(std::count_if(coins.begin(), coins.end(), [](const Piece& c) {
        return c.rt && c.rt->GetGameObject().ActiveSelf();
    }));
}

int ResultShow::ConfettiFlying() const {
    return static_cast<int>(std::count_if(confetti.begin(), confetti.end(), [](const Piece& p) {
        return p.rt && p.rt->GetGameObject().ActiveSelf();
    }));
}

void ResultShow::StepCoins(float t) {
    int landed = 0;
    for (int i = 0; i < coinCount; ++i) {
        Piece& c = coins[static_cast<size_t>(i)];
        // Coins leave COIN_GAP apart: u below 0 is waiting, from 0 to 1 flying, from 1 on landed.
        const float start = COIN_START + static_cast<float>(i) * COIN_GAP;
        const float u = (t - start) / COIN_FLIGHT;
        if (u >= 1.0f) ++landed;
        Show(c.rt.Get(), u >= 0.0f && u < 1.0f);
        if (u < 0.0f || u >= 1.0f) continue;
        // A curve out past the bend and down into the counter, the coin turning as it goes.
        const float e = u * u * (3.0f - 2.0f * u);
        // Blending a and b by the same e makes a quadratic Bezier curve. At e = 0.5 the coin is at
        // a quarter of from, half of bend and a quarter of to, so it is pulled towards the bend
        // without reaching it.
        const engine::Vec2 a = c.from + (c.bend - c.from) * e, b = c.bend + (c.to - c.bend) * e;
        c.rt->SetAnchoredPosition(a + (b - a) * e);
        // Grows from 0.6 to full size in the first quarter of the flight, then shrinks to 0.7 at
        // the counter.
        const float size = u < 0.25f ? 0.6f + 1.6f * u : 1.0f - 0.3f * (u - 0.25f) / 0.75f;
        // Narrowing the width by the cosine looks like a spin; the 0.35 keeps the coin visible
        // when edge-on.
        const float turn = 0.35f + 0.65f * std::fabs(std::cos(c.phase + c.spin * t));
        c.rt->SetLocalScale(engine::Vec3(size * turn, size, 1.0f));
    }
    for (int i = coinsLanded; i < landed; ++i) SoundMgr::Instance().PlaySound(SoundMgr::COIN);
    if (landed > 0 && !goldCounting) {
        goldCounting = true;
        if (gold) {
            // The count runs while the rest of the coins land.
            gold->SetAnimTime(static_cast<float>(coinCount - 1) * COIN_GAP + 0.05f);
            gold->SetTarget(goldAfter);
        }
    }
    // With no coins nothing can land to start the count, so the first step sets the new balance as
    // the target.
    if (coinCount == 0 && !goldCounting) {
        goldCounting = true;
        if (gold) gold->SetTarget(goldAfter);
    }
    coinsLanded = landed;
}

void ResultShow::LaunchConfetti() {
    confettiOut = true;
    // The star's planned time, not the frame's: after a late frame the burst is shown already
    // under way.
    confettiStart = StarTime(stars);
}

void ResultShow::StepConfetti(float t) {
    if (!confettiOut) return;
    const float age = t - confettiStart;
    const bool alive = age < CONFETTI_LIFE;
    constexpr float GRAVITY = 900.0f, DRAG = 2.0f;  // canvas units a second squared; a second
    // Where a piece thrown with v is after `age` under gravity and air drag (closed form, so the same
    // picture whatever the frame rate).
    const float slow = (1.0f - std::exp(-DRAG * age)) / DRAG;
    // After 1 s slow is about 0.43 and the fall about 255 units. The throw alone carries a piece
    // less than its speed / DRAG, so 360 units at 720.
    const float fall = GRAVITY / DRAG * (age - slow);
    for (Piece& p : confetti) {
        Show(p.rt.Get(), alive);
        if (!alive) continue;
        p.rt->SetAnchoredPosition(burstAt + p.velocity * slow - engine::Vec2(0.0f, fall));
        p.rt->SetLocalScale(engine::Vec3(std::max(0.15f, std::fabs(std::cos(p.phase + p.spin * age))), 1.0f, 1.0f));
        if (auto* image = p.rt->GetGameObject().GetComponent<engine::Image>()) {
            engine::Color c = p.colour;
            // Fades evenly over the last 0.6 s: with 0.3 s left the alpha is 0.5.
            c.a = std::clamp((CONFETTI_LIFE - age) / 0.6f, 0.0f, 1.0f);
            image->SetColor(c);
        }
    }
}

}  // namespace scour

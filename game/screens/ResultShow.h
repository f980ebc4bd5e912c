#pragma once
// The win panel's show, played once a win is paid: the score counts up from 0, the stars the score
// earned (the reward table's Star2 and Star3) pop in one by one with a chime each, a burst of confetti
// goes up with the last star, and coins fly from the gold earned into the gold counter, a tick each,
// while the counter counts up to the new balance.
//
// The parts are children of the win panel (ui/Win_GameOverWindow.json): "Stars/Star1".."Star3" (each an
// empty star with a "Fill" that pops in), "Coins/Coin" and "Confetti/Piece" (inactive templates, copied
// as many times as needed; positions are those of the panel's children anchored at its top centre).
// The coins fly from the gold earned's text into the counter's coin ("imgCoin"; else the counter).
// Where a part is missing that part of the show is left out. Times are game seconds from Play.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/object/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace scour {

class AnimText;

class ResultShow : public engine::Component {
  public:
    static constexpr float SCORE_TIME = 0.8f;   // the score's count
    static constexpr float FIRST_STAR = 0.45f;  // when the first star pops in
    static constexpr float STAR_GAP = 0.4f;     // between stars
    static constexpr float STAR_POP = 0.3f;     // a star's growth, overshooting a little
    static constexpr float COIN_START = 0.6f;   // the first coin leaves
    static constexpr float COIN_GAP = 0.12f;    // between coins (past the effect's cool-down of 0.1 s)
    static constexpr float COIN_FLIGHT = 0.55f;
    static constexpr int MAX_COINS = 10;
    static constexpr int CONFETTI = 48;
    static constexpr float CONFETTI_LIFE = 3.0f;

    // The score shown t seconds in: 0 at the start, `score` from SCORE_TIME on, rising in between.
    static int32_t ScoreAt(int32_t score, float t);
    // How many of `stars` have popped in t seconds in.
    static int StarsShownAt(int stars, float t);
    // When star n (1..3) pops in.
    static float StarTime(int n) { return FIRST_STAR + static_cast<float>(n - 1) * STAR_GAP; }
    // The coins that fly for that much gold earned: none for none, else one for every 10 gold, 3 to
    // MAX_COINS.
    static int CoinCount(int32_t earned);
    // When coin i (from 0) lands in the counter.
    static float CoinLandTime(int i) { return COIN_START + static_cast<float>(i) * COIN_GAP + COIN_FLIGHT; }
    // The show's length: after it nothing moves any more.
    static float Length(int stars, int coins);

    // Finds the parts under `panel` and makes the copies of the templates.
    void Bind(engine::Transform& panel, engine::Text* score, AnimText* gold, engine::Transform* earned);
    // Starts the show from its first moment (a show still going is cut short).
    void Play(int stars, int32_t score, int32_t goldBefore, int32_t goldAfter, int32_t earned);
    void Update() override;

    // True once the score is counted, the stars are in and the coins have landed (the confetti may still
    // fall): the panel stands still for a player to press on. True before any show.
    bool Settled() const { return SettledFor() >= 0.0f; }
    // Seconds since the show settled (below 0 before; large when no show runs).
    float SettledFor() const { return playing ? elapsed - SettleTime(stars, coinCount) : 1e9f; }
    static float SettleTime(int stars, int coins);

    // What the show is at, for tests and pictures.
    float Elapsed() const { return elapsed; }
    int StarsShown() const { return starsShown; }
    int CoinsLanded() const { return coinsLanded; }
    int CoinsFlying() const;
    int ConfettiFlying() const;

  private:
    struct Piece {
        engine::Ref<engine::RectTransform> rt;
        engine::Vec2 from{0.0f}, bend{0.0f}, to{0.0f};  // coins: a curve from, past bend, to
        engine::Vec2 velocity{0.0f};                    // confetti
        float spin = 0.0f, phase = 0.0f;
        engine::Color colour{1.0f};
    };
    void Step(float t);
    void StepStar(int n, float t);
    void StepCoins(float t);
    void StepConfetti(float t);
    void LaunchConfetti();
    static std::vector<Piece> Copies(engine::Transform* templ, int count);

    engine::Ref<engine::Text> score;
    engine::Ref<AnimText> gold;
    std::array<engine::Ref<engine::Transform>, 3> fills;
    std::vector<Piece> coins, confetti;
    engine::Vec2 coinFrom{0.0f}, coinTo{0.0f}, burstAt{0.0f};

    bool playing = false;
    float elapsed = 0.0f;
    int stars = 1;
    int32_t scoreTarget = 0, goldBefore = 0, goldAfter = 0;
    int coinCount = 0;
    int starsShown = 0;
    int coinsLanded = 0;
    bool goldCounting = false, confettiOut = false;
    float confettiStart = 0.0f;
};

}  // namespace scour

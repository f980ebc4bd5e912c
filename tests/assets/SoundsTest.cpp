// The shipped sounds (assets/Sound/, made by tools/sounds.py): every effect the game plays is there, mono
// 16-bit PCM at its rate and small enough for the browser build to download; the music is a loop of at
// least 30 s that starts and ends quietly (no click at the seam) and carries a melody: its main pitch
// moves from beat to beat, where a drone or a held chord would keep one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game/resources/SoundMgr.h"

namespace {

struct Wav {
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::vector<int16_t> samples;
    uintmax_t fileBytes = 0;
};

uint32_t U32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}

Wav Read(const std::string& name) {
    const auto path = std::filesystem::path(SCOUR_SOURCE_DIR) / "assets/Sound" / (name + ".wav");
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wav w;
    w.fileBytes = b.size();
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return w;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const uint32_t size = U32(b, at + 4);
        if (at + 8 + size > b.size()) break;
        if (id == "fmt ") {
            w.format = static_cast<uint16_t>(U32(b, at + 8) & 0xFFFF);
            w.channels = static_cast<uint16_t>(U32(b, at + 8) >> 16);
            w.rate = U32(b, at + 12);
            w.bits = static_cast<uint16_t>(U32(b, at + 20) >> 16);
        } else if (id == "data") {
            for (size_t i = 0; i + 1 < size; i += 2)
                w.samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(b[at + 8 + i]) |
                                                         (static_cast<uint8_t>(b[at + 9 + i]) << 8)));
        }
        at += 8 + size + (size & 1);
    }
    return w;
}

TEST(SoundsTest, EveryEffectIsThereMonoSixteenBitAndSmall) {
    const std::vector<std::string> effects = {"water", "spray", "rub",  "flydie",
                                              "bin",   "stain", "win",  scour::SoundMgr::CLICK,
                                              scour::SoundMgr::COIN, scour::SoundMgr::TITLE,
                                              scour::SoundMgr::StarSound(1), scour::SoundMgr::StarSound(2),
                                              scour::SoundMgr::StarSound(3)};
    for (const std::string& name : effects) {
        SCOPED_TRACE(name);
        const Wav w = Read(name);
        EXPECT_EQ(w.format, 1) << "PCM";
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.bits, 16);
        EXPECT_EQ(w.rate, 22050u);
        ASSERT_FALSE(w.samples.empty());
        EXPECT_LE(w.samples.size(), 2u * 22050u) << "an effect lasts at most 2 s";
        EXPECT_LT(w.fileBytes, 100u * 1024u);
    }
}

TEST(SoundsTest, TheMusicIsALoopOfAtLeastThirtySecondsWithAMelody) {
    const Wav w = Read("music");
    ASSERT_EQ(w.channels, 1);
    ASSERT_EQ(w.bits, 16);
    ASSERT_GT(w.rate, 0u);
    const double seconds = static_cast<double>(w.samples.size()) / w.rate;
    EXPECT_GE(seconds, 30.0);
    EXPECT_LT(w.fileBytes, 1024u * 1024u) << "the browser build downloads it";
    // The seam: both ends near silence, so the loop does not click.
    EXPECT_LT(std::abs(w.samples.front()), 300);
    EXPECT_LT(std::abs(w.samples.back()), 300);
    // The strongest period in the melody's range (500 to 1600 Hz), a quarter of a second at a time.
    const size_t window = w.rate / 4;
    const int minLag = static_cast<int>(w.rate / 1600), maxLag = static_cast<int>(w.rate / 500);
    std::vector<int> lags;
    for (size_t start = 0; start + window + maxLag < w.samples.size(); start += window) {
        int best = 0;
        double bestScore = 0.0;
        for (int lag = minLag; lag <= maxLag; ++lag) {
            double score = 0.0;
            for (size_t i = start; i < start + window; ++i)
                score += static_cast<double>(w.samples[i]) * w.samples[i + static_cast<size_t>(lag)];
            if (score > bestScore) bestScore = score, best = lag;
        }
        lags.push_back(best);
    }
    ASSERT_GE(lags.size(), 100u);
    int changes = 0;
    for (size_t i = 1; i < lags.size(); ++i) changes += lags[i] != lags[i - 1];
    const std::set<int> distinct(lags.begin(), lags.end());
    EXPECT_GE(distinct.size(), 6u) << "several notes, not one tone";
    EXPECT_GE(changes, static_cast<int>(lags.size() / 4)) << "the tune moves on (a new pitch in at least one window in four)";
}

}  // namespace

// Audio sources over the null device: "is playing" follows the clip's length on unscaled time.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/time/Time.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

// A mono 16-bit WAV of the given length in seconds (silence).
std::string Wav(float seconds) {
    const uint32_t rate = 8000, bytes = static_cast<uint32_t>(seconds * rate) * 2;
    std::string w = "RIFF";
    auto u32 = [&w](uint32_t v) {
        for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&w](uint16_t v) {
        w += static_cast<char>(v & 0xFF);
        w += static_cast<char>(v >> 8);
    };
    u32(36 + bytes);
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    w += "data";
    u32(bytes);
    w += std::string(bytes, '\0');
    return w;
}

TEST(AudioSource, PlaysForTheClipsLengthLoopsUntilStoppedAndIgnoresTimeScale) {
    testing_support::TempFolder folder;
    const auto file = folder.Write("pop.wav", Wav(0.5f));
    auto length = AudioClip::ReadLength(file);
    ASSERT_TRUE(length);
    EXPECT_NEAR(*length, 0.5f, 1e-3);
    EXPECT_FALSE(AudioClip::ReadLength(folder.Write("bad.wav", "RIFF....nope")));

    AudioClip clip("pop", file, *length);
    auto* src = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    src->SetClip(&clip);
    src->Play();
    EXPECT_TRUE(src->IsPlaying());
    Time::SetTimeScale(0);  // sound keeps wall-clock time
    for (int i = 0; i < 29; ++i) FrameLoop::Step(1.0f / 60);
    EXPECT_TRUE(src->IsPlaying());
    for (int i = 0; i < 2; ++i) FrameLoop::Step(1.0f / 60);
    EXPECT_FALSE(src->IsPlaying());
    Time::SetTimeScale(1);

    src->SetLoop(true);
    src->Play();
    for (int i = 0; i < 120; ++i) FrameLoop::Step(1.0f / 60);
    EXPECT_TRUE(src->IsPlaying());
    src->Stop();
    EXPECT_FALSE(src->IsPlaying());

    src->SetLoop(false);
    src->PlayOneShot(clip);
    src->PlayOneShot(clip);
    EXPECT_TRUE(src->IsPlaying()) << "one-shots sound on top of each other";
    src->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(src->Volume(), 1.0f);
}

}  // namespace

// Audio sources over the null device: "is playing" follows the clip's length on unscaled time.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/time/Time.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Wav.h"

using namespace engine;

namespace {

// A mono 16-bit WAV of the given length in seconds (silence).
std::string Wav(float seconds) {
    // The cast drops any fraction of a sample: 0.5 s at 8000 a second becomes 4000 zero samples,
    // which read back as 0.5 s.
    const uint32_t rate = 8000;
    return testing_support::Wav16(std::vector<int16_t>(static_cast<size_t>(seconds * rate)), rate);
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
    // With scaled time at a standstill, a source that counted it would never reach the clip's end.
    Time::SetTimeScale(0);  // sound keeps wall-clock time
    // 29 steps of 1/60 s make 0.483 s, just short of the clip's 0.5 s.
    for (int i = 0; i < 29; ++i) FrameLoop::Step(1.0f / 60);
    EXPECT_TRUE(src->IsPlaying());
    // 31 steps make 0.517 s. Going one step past the exact 30 keeps float rounding in the sum from
    // deciding the result.
    for (int i = 0; i < 2; ++i) FrameLoop::Step(1.0f / 60);
    EXPECT_FALSE(src->IsPlaying());
    Time::SetTimeScale(1);

    src->SetLoop(true);
    src->Play();
    // 120 steps are 2 s, four times the clip's length, so only looping can keep it playing.
    for (int i = 0; i < 120; ++i) FrameLoop::Step(1.0f / 60);
    EXPECT_TRUE(src->IsPlaying());
    src->Stop();
    EXPECT_FALSE(src->IsPlaying());

    src->SetLoop(false);
    src->PlayOneShot(clip);
    src->PlayOneShot(clip);
    EXPECT_TRUE(src->IsPlaying()) << "one-shots sound on top of each other";
    // A volume above the range is cut to 1, not stored as given.
    src->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(src->Volume(), 1.0f);
}

}  // namespace

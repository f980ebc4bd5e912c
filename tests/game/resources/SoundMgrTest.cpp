/*
 * Checks SoundMgr against a fake audio device that writes down what it is asked to play and stop.
 * The fixture installs that device, puts four half-second clips in a test world and adds the
 * component to a new object; a test then makes requests and reads back the device's lists, the two
 * audio sources and the play record. The two sources are null until a first world.Step(), so a
 * test steps the world before it uses them. Music also needs a step to start, while an effect
 * reaches the device within the call.
 */
#include "game/resources/SoundMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "tests/support/TestWorld.h"
#include "tests/support/Wav.h"

namespace scour {
namespace {

// A PCM WAV (mono, 16 bit, 8000 Hz) of `seconds` of silence.
std::string Wav(float seconds) {
    const uint32_t rate = 8000;
    // The vector is value-initialised, so every sample is 0; half a second gives 0.5 x 8000 = 4000
    // samples.
    return testing_support::Wav16(std::vector<int16_t>(static_cast<size_t>(seconds * rate)), rate);
}

// Remembers every voice started and stopped, and keeps time like the null device.
class RecordingDevice : public engine::NullAudioDevice {
  public:
    struct Start {
        std::string clip;
        bool loop;
        float volume;
        int voice;
    };
    int Play(const engine::AudioClip& clip, bool loop, float volume) override {
        // The base call comes first because it supplies the voice number; storing that number lets
        // a test match a later stop to its start.
        const int v = NullAudioDevice::Play(clip, loop, volume);
        starts.push_back({clip.Name(), loop, volume, v});
        return v;
    }
    void Stop(int voice) override {
        stops.push_back(voice);
        NullAudioDevice::Stop(voice);
    }
    std::vector<Start> starts;
    std::vector<int> stops;
};

class SoundMgrTest : public ::testing::Test {
  protected:
    SoundMgrTest() {
        auto d = std::make_unique<RecordingDevice>();
        // Ownership moves to AudioDevice on the next line, so the raw pointer is taken first.
        device = d.get();
        engine::AudioDevice::Use(std::move(d));
        for (const char* name : {"hit", "ding", "theme", "other"})
            world.WriteAsset(std::string("Sound/") + name + ".wav", Wav(0.5f));
        player = engine::GameObject::Create("Startup");
        // The component comes last, when the device and the clips are in place. Its channels are
        // not made here but in the first step.
        sound = player->AddComponent<SoundMgr>();
    }

    // Effect starts (not looping) of one clip.
    int Effects(const std::string& clip) const {
        int n = 0;
        // Each comparison adds 0 or 1. Looping starts are left out, so music of the same clip name
        // does not count.
        for (const auto& s : device->starts) n += !s.loop && s.clip == clip;
        return n;
    }

    test::TestWorld world;
    RecordingDevice* device = nullptr;
    engine::GameObject* player = nullptr;
    SoundMgr* sound = nullptr;
};

TEST_F(SoundMgrTest, ChannelsAreChildrenMadeBeforeTheFirstFrame) {
    EXPECT_EQ(&SoundMgr::Instance(), sound);
    EXPECT_EQ(sound->bgSource, nullptr);
    world.Step();
    engine::Transform* music = player->GetTransform().Find("musicBg");
    engine::Transform* effects = player->GetTransform().Find("soundGo");
    ASSERT_TRUE(music && effects);
    EXPECT_EQ(player->GetTransform().ChildCount(), 2);
    EXPECT_EQ(sound->bgSource, music->GetGameObject().GetComponent<engine::AudioSource>());
    EXPECT_EQ(sound->soundSource, effects->GetGameObject().GetComponent<engine::AudioSource>());
    ASSERT_TRUE(sound->bgSource && sound->soundSource);
    EXPECT_TRUE(sound->bgSource->Loop());
    EXPECT_FALSE(sound->soundSource->Loop());
    EXPECT_FLOAT_EQ(sound->playCD, 0.1f);
}

TEST_F(SoundMgrTest, MusicOffSilencesTheMusicChannelOnlyAndHoldsForAChannelMadeLater) {
    // No source exists yet to take the volume, so the manager has to remember the choice until the
    // first step has made the channel.
    sound->SetMusicOn(false);  // before the channels exist
    world.Step();
    ASSERT_TRUE(sound->bgSource && sound->soundSource);
    EXPECT_FLOAT_EQ(sound->bgSource->Volume(), 0.0f);
    EXPECT_FLOAT_EQ(sound->soundSource->Volume(), 1.0f) << "effects are not music";
    sound->PlayMusic("theme");
    world.Step();  // music starts on the next frame
    ASSERT_FALSE(device->starts.empty());
    EXPECT_FLOAT_EQ(device->starts.back().volume, 0.0f) << "the music starts silent";
    sound->SetMusicOn(true);
    EXPECT_FLOAT_EQ(sound->bgSource->Volume(), 1.0f);
    sound->SetMusicOn(false);
    EXPECT_FLOAT_EQ(sound->bgSource->Volume(), 0.0f) << "at once, while it plays";
    // Silence here is volume 0 and not a stop, so the source still counts as playing.
    EXPECT_TRUE(sound->bgSource->IsPlaying());
}

TEST_F(SoundMgrTest, AnEffectRepeatedWithinTheCoolDownIsSkippedPerName) {
    world.Step();
    const float t0 = engine::Time::Seconds();
    sound->PlaySound("hit");  // 0.00 s: plays
    EXPECT_EQ(Effects("hit"), 1);
    world.Step(1, 0.05f);
    // A skipped request must not renew the stored time. If this one did, the request at 0.10 s
    // would come only 0.05 s after it and be skipped too.
    sound->PlaySound("hit");   // 0.05 s: skipped
    sound->PlaySound("ding");  // another name at the same moment plays
    EXPECT_EQ(Effects("hit"), 1);
    EXPECT_EQ(Effects("ding"), 1);
    world.Step(1, 0.05f);
    EXPECT_NEAR(engine::Time::Seconds() - t0, 0.10f, 1e-6f);
    sound->PlaySound("hit");   // 0.10 s: a gap of exactly the cool-down plays
    sound->PlaySound("ding");  // 0.05 s after its own start: skipped
    EXPECT_EQ(Effects("hit"), 2);
    EXPECT_EQ(Effects("ding"), 1);
    EXPECT_FLOAT_EQ(sound->playRecord.at("hit"), engine::Time::Seconds());

    for (const auto& s : device->starts)
        EXPECT_FLOAT_EQ(s.volume, 1.0f) << "effects play at full volume scale";
    EXPECT_TRUE(sound->soundSource->IsPlaying());
    EXPECT_FALSE(sound->bgSource->IsPlaying()) << "effects go to the effect channel";
}

TEST_F(SoundMgrTest, AMissingEffectLogsAndStillStartsTheCoolDown) {
    world.Step();
    engine::LogCapture capture;
    sound->PlaySound("gone");
    EXPECT_TRUE(capture.Has(engine::LogLevel::Error, "Failed Load_Music from Sound/gone"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(device->starts.empty());
    // The name is recorded although nothing played; that entry keeps the second request from
    // loading and logging again, so the error count stays at 1.
    EXPECT_TRUE(sound->playRecord.count("gone"));
    sound->PlaySound("gone");  // within the cool-down: not even looked for
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
}

TEST_F(SoundMgrTest, VolumesFollowTheCloseSwitch) {
    world.Step();
    // The second argument wins over the first: true gives volume 0 whatever level is passed, false
    // applies the level.
    sound->SetMusicVol(0.7f, true);
    EXPECT_FLOAT_EQ(sound->bgSource->Volume(), 0.0f);
    sound->SetMusicVol(0.7f, false);
    EXPECT_FLOAT_EQ(sound->bgSource->Volume(), 0.7f);
    sound->SetSoundVo(0.4f, true);
    EXPECT_FLOAT_EQ(sound->soundSource->Volume(), 0.0f);
    sound->SetSoundVo(0.4f, false);
    EXPECT_FLOAT_EQ(sound->soundSource->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(sound->bgSource->Volume(), 0.7f) << "the effect volume leaves the music alone";
}

TEST_F(SoundMgrTest, MusicLoopsAndAMissingClipLeavesTheCurrentMusicPlaying) {
    world.Step();
    sound->PlayMusic("theme");
    EXPECT_TRUE(device->starts.empty()) << "the file is read on the next frame, not in the one that asks";
    EXPECT_FLOAT_EQ(sound->GetMusicLength(), 0.5f) << "its length is known at once";
    world.Step();
    ASSERT_EQ(device->starts.size(), 1u);
    EXPECT_EQ(device->starts[0].clip, "theme");
    EXPECT_TRUE(device->starts[0].loop);
    EXPECT_TRUE(sound->bgSource->IsPlaying());
    EXPECT_FLOAT_EQ(sound->GetMusicLength(), 0.5f);

    engine::LogCapture capture;
    // A name that cannot be loaded must not cost the running voice, hence still one start, no stop
    // and the old clip after the step.
    sound->PlayMusic("nope");
    world.Step();
    EXPECT_TRUE(capture.Has(engine::LogLevel::Error, "Failed Load_Music from Sound/nope"));
    EXPECT_EQ(device->starts.size(), 1u);
    EXPECT_TRUE(device->stops.empty());
    ASSERT_NE(sound->bgSource->Clip(), nullptr);
    EXPECT_EQ(sound->bgSource->Clip()->Name(), "theme");
    // 60 steps of 1/60 s make one second, twice the 0.5 s clip, so a source that did not loop
    // would have ended.
    world.Step(60);  // longer than the clip: it loops
    EXPECT_TRUE(sound->bgSource->IsPlaying());

    // Another clip replaces the music from its beginning.
    sound->PlayMusic("other");
    world.Step();
    ASSERT_EQ(device->starts.size(), 2u);
    // Exactly one stop, carrying the voice number of the first start: the old music ends and no
    // other voice is touched.
    EXPECT_EQ(device->stops, std::vector<int>{device->starts[0].voice});
    EXPECT_EQ(sound->bgSource->Clip()->Name(), "other");
}

}  // namespace
}  // namespace scour

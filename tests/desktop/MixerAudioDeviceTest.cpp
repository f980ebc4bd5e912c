// The SDL_mixer device on SDL's test drivers: "disk" writes what it mixes to a file (read back here for
// the loudness of each case), "dummy" plays in real time into nothing. Without a sound device the game
// stays on the silent null device with one info line.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/desktop/MixerAudioDevice.h"
#include "engine/log/Log.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Wav.h"

using namespace engine;

namespace {

constexpr int RATE = MixerAudioDevice::FREQUENCY;
constexpr int16_t AMPLITUDE = 16000;

// A mono 16-bit WAV of a 100 Hz square wave at ±AMPLITUDE.
void WriteSquareWav(const std::filesystem::path& file, float seconds) {
    const auto frames = static_cast<uint32_t>(seconds * RATE);
    std::vector<int16_t> samples(frames);
    for (uint32_t i = 0; i < frames; ++i) samples[i] = (i / (RATE / 200)) % 2 ? AMPLITUDE : -AMPLITUDE;
    const std::string wav = testing_support::Wav16(samples, RATE);
    std::ofstream(file, std::ios::binary).write(wav.data(), static_cast<std::streamsize>(wav.size()));
}

// Waits for the voices to end, with a deadline far beyond their length so a stuck voice fails the test
// instead of hanging it.
bool WaitUntilSilent(const AudioDevice& device, const std::vector<int>& voices) {
    for (int waited = 0; waited < 10000; waited += 10) {
        bool any = false;
        for (int v : voices) any = any || device.IsPlaying(v);
        if (!any) return true;
        SDL_Delay(10);
    }
    return false;
}

class MixerAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteSquareWav(dir / "tone.wav", 0.2f);
        tone = std::make_unique<AudioClip>("tone", dir / "tone.wav", 0.2f);
    }
    void TearDown() override {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
    }
    std::unique_ptr<MixerAudioDevice> OpenOn(const char* driver) {
        ::setenv("SDL_AUDIODRIVER", driver, 1);
        ::setenv("SDL_DISKAUDIOFILE", (dir / "out.raw").c_str(), 1);
        std::string error;
        auto device = MixerAudioDevice::Open(error);
        EXPECT_TRUE(device) << error;
        return device;
    }
    // The loudest sample the disk driver wrote.
    int Peak() const {
        std::ifstream in(dir / "out.raw", std::ios::binary);
        const std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int peak = 0;
        for (size_t i = 0; i + 1 < raw.size(); i += 2) {
            int16_t s;
            std::memcpy(&s, &raw[i], 2);
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        return peak;
    }

    testing_support::TempFolder dir;
    std::unique_ptr<AudioClip> tone;
};

TEST_F(MixerAudio, VoicesMixAtTheirVolumes) {
    struct Case {
        const char* what;
        std::vector<float> volumes;  // one voice each, started together
        float changedTo;             // < 0: unchanged; else every voice's volume is set to it after Play
        float loudness;              // expected peak as a fraction of the clip's
    };
    const Case cases[] = {
        {"one voice at full volume", {1.0f}, -1, 1.0f},
        {"one voice at half volume", {0.5f}, -1, 0.5f},
        {"two effects over each other add up", {0.5f, 0.25f}, -1, 0.75f},
        {"a voice made louder while it plays", {0.0f}, 0.25f, 0.25f},
        {"a volume above 1 is full volume", {3.0f}, -1, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto device = OpenOn("disk");
        ASSERT_TRUE(device);
        std::vector<int> voices;
        for (float v : c.volumes) voices.push_back(device->Play(*tone, false, v));
        for (int v : voices) {
            EXPECT_GT(v, 0);
            if (c.changedTo >= 0) device->SetVolume(v, c.changedTo);
        }
        EXPECT_TRUE(device->IsPlaying(voices[0]));
        ASSERT_TRUE(WaitUntilSilent(*device, voices));
        device.reset();  // closes the device: the file has every sample
        EXPECT_NEAR(Peak(), c.loudness * AMPLITUDE, 0.02 * AMPLITUDE);
    }
}

TEST_F(MixerAudio, MusicLoopsUntilStoppedWhileEffectsComeAndGo) {
    auto device = OpenOn("dummy");
    ASSERT_TRUE(device);
    const int music = device->Play(*tone, true, 0.8f);
    std::vector<int> effects;
    for (int i = 0; i < 20; ++i)
        effects.push_back(device->Play(*tone, false, 1.0f));  // more than 16 channels
    for (int e : effects) EXPECT_TRUE(device->IsPlaying(e));
    ASSERT_TRUE(WaitUntilSilent(*device, effects));
    EXPECT_TRUE(device->IsPlaying(music)) << "the looping voice outlives its clip's length";

    // A new voice takes a finished one's channel; the finished voice stays finished.
    const int later = device->Play(*tone, false, 1.0f);
    EXPECT_TRUE(device->IsPlaying(later));
    for (int e : effects) EXPECT_FALSE(device->IsPlaying(e));
    device->Stop(effects[0]);  // an ended voice: stopping it leaves the new one alone
    EXPECT_TRUE(device->IsPlaying(later));

    device->Stop(music);
    EXPECT_FALSE(device->IsPlaying(music));
    EXPECT_TRUE(device->IsPlaying(later));
}

TEST_F(MixerAudio, AFileThatDoesNotDecodeIsOneErrorLineAndNoVoice) {
    auto device = OpenOn("dummy");
    ASSERT_TRUE(device);
    { std::ofstream(dir / "noise.wav") << "not a sound"; }
    const AudioClip bad("noise", dir / "noise.wav", 1.0f);
    LogCapture log;
    EXPECT_EQ(device->Play(bad, false, 1.0f), 0);
    EXPECT_EQ(device->Play(bad, true, 1.0f), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Error, (dir / "noise.wav").string()));
    EXPECT_FALSE(device->IsPlaying(0));
    EXPECT_GT(device->Play(*tone, false, 1.0f), 0) << "other clips still play";
}

TEST_F(MixerAudio, AWavWhoseHeaderClaimsMoreThanTheFileIsRefusedBeforeTheMixerSeesIt) {
    auto device = OpenOn("dummy");
    ASSERT_TRUE(device);
    // 0.2 s of samples under a header that says 4 GB: SDL would allocate the 4 GB.
    std::vector<int16_t> samples(RATE / 5, AMPLITUDE);
    std::string wav = testing_support::Wav16(samples, RATE);
    testing_support::PutU32(wav, testing_support::WAV_DATA_SIZE_AT, 0xFFFFFFF0u);
    const auto file = dir.Write("huge.wav", wav);
    const AudioClip huge("huge", file, 0.2f);  // made directly, not through the store's checks
    LogCapture log;
    EXPECT_EQ(device->Play(huge, false, 1.0f), 0);
    EXPECT_EQ(device->Play(huge, false, 1.0f), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Error, file.string() + ": cannot be played: its \"data\" chunk claims"));
    EXPECT_GT(device->Play(*tone, false, 1.0f), 0) << "other clips still play";
}

TEST_F(MixerAudio, InstallMakesItTheRuntimesDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    LogCapture log;
    MixerAudioDevice& installed = MixerAudioDevice::Install();
    AudioDevice& device = AudioDevice::Current();
    EXPECT_EQ(&device, &installed);
    const int voice = device.Play(*tone, false, 1.0f);  // waits for the device to be open
    EXPECT_TRUE(installed.WaitUntilOpen());
    EXPECT_TRUE(device.IsPlaying(voice));
    EXPECT_EQ(log.Count(LogLevel::Info) + log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
    AudioDevice::Use(std::make_unique<NullAudioDevice>());  // closes it again
}

TEST_F(MixerAudio, NoSoundDeviceIsOneInfoLineAndSilence) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    EXPECT_FALSE(MixerAudioDevice::Open(error));
    EXPECT_NE(error.find("no-such-driver"), std::string::npos) << error;

    LogCapture log;
    MixerAudioDevice& device = MixerAudioDevice::Install();
    EXPECT_FALSE(device.WaitUntilOpen());
    EXPECT_FALSE(device.WaitUntilOpen());
    EXPECT_EQ(log.Count(LogLevel::Info), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Info, "plays silent"));
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);
    // Silent, but keeping time as the null device does: a voice plays for its clip's length, until stopped.
    const int voice = device.Play(*tone, true, 1.0f);
    EXPECT_GT(voice, 0);
    EXPECT_TRUE(device.IsPlaying(voice));
    device.Stop(voice);
    EXPECT_FALSE(device.IsPlaying(voice));
    EXPECT_EQ(log.Count(LogLevel::Info), 1u);
    AudioDevice::Use(std::make_unique<NullAudioDevice>());
}

// Without a driver chosen, SDL is left to ALSA only when ALSA's default device opens; otherwise it
// tries only the drivers it would have tried before ALSA.
TEST(MixerAudioDrivers, TheDriversBeforeAlsaInSdlsOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> order;
        std::optional<std::string> before;
    };
    const Case cases[] = {
        {"this SDL's order", {"pulseaudio", "alsa", "sndio", "pipewire", "dsp", "disk", "dummy"}, "pulseaudio"},
        {"two before", {"pipewire", "pulseaudio", "alsa", "dsp"}, "pipewire,pulseaudio"},
        {"ALSA first: nothing else to try", {"alsa", "pulseaudio", "dummy"}, ""},
        {"no ALSA driver: SDL's own choice", {"pulseaudio", "dsp", "dummy"}, std::nullopt},
        {"no drivers at all", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MixerAudioDevice::DriversBeforeAlsa(c.order), c.before);
    }
}

// No driver chosen, no sound server and no ALSA device: silence with one info line giving ALSA's
// reason, as when SDL's ALSA driver finds no device itself.
TEST_F(MixerAudio, NoDriverChosenAndNoDeviceAnywhereIsOneInfoLineWithAlsasReason) {
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("AUDIODEV");
    const char* oldServer = std::getenv("PULSE_SERVER");
    const std::string keptServer = oldServer ? oldServer : "";
    ::setenv("PULSE_SERVER", (dir / "no-such-server").c_str(), 1);
    // An ALSA configuration without any device, not even "default".
    const auto conf = dir.Write("alsa.conf", "# no devices\n");
    ::setenv("ALSA_CONFIG_PATH", conf.c_str(), 1);
    LogCapture log(LogLevel::Debug);
    MixerAudioDevice& device = MixerAudioDevice::Install();
    const bool open = device.WaitUntilOpen();
    ::unsetenv("ALSA_CONFIG_PATH");
    if (oldServer)
        ::setenv("PULSE_SERVER", keptServer.c_str(), 1);
    else
        ::unsetenv("PULSE_SERVER");
    AudioDevice::Use(std::make_unique<NullAudioDevice>());

    EXPECT_FALSE(open);
    EXPECT_EQ(log.Count(LogLevel::Info), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Info, "audio: no sound device (ALSA: Couldn't open audio device: "));
    EXPECT_TRUE(log.Has(LogLevel::Info, "plays silent"));
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the audio system is not left running";
}

// ALSA's library prints its own complaints straight to standard error (eight lines on a machine
// without a sound card). They become debug lines of the game's log instead, after the one info line's
// reason has been found.
TEST_F(MixerAudio, AlsasOwnComplaintsAreDebugLinesNotRawOutput) {
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    ::setenv("AUDIODEV", "scour-no-such-device", 1);  // the device SDL's ALSA driver opens
    LogCapture log(LogLevel::Debug);
    // Standard error goes to a file while the device is looked for.
    const auto errFile = dir / "stderr.txt";
    std::fflush(stderr);
    const int saved = ::dup(2);
    const int file = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ::dup2(file, 2);
    ::close(file);
    MixerAudioDevice& device = MixerAudioDevice::Install();
    const bool open = device.WaitUntilOpen();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::unsetenv("AUDIODEV");
    AudioDevice::Use(std::make_unique<NullAudioDevice>());

    ASSERT_FALSE(open) << "no such ALSA device";
    const std::string err = testing_support::TempFolder::Read(errFile);
    EXPECT_TRUE(err.find("debug: ALSA lib ") != std::string::npos) << err;
    EXPECT_FALSE(err.starts_with("ALSA lib") || err.find("\nALSA lib") != std::string::npos)
        << "no line of the library's own: " << err;
    EXPECT_TRUE(log.Has(LogLevel::Debug, "ALSA lib ")) << "the library's own words, at debug level";
    EXPECT_TRUE(log.Has(LogLevel::Debug, "scour-no-such-device"));
    EXPECT_EQ(log.Count(LogLevel::Info), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Info, "plays silent"));
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);
}

}  // namespace

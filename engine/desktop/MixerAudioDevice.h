#pragma once
// Sound through SDL_mixer: every voice is a mixer channel of its own, so a looping music voice and any
// number of effects sound over each other, each at its own volume (0 to 1).
//
// - A clip's file (WAV, OGG, MP3, FLAC) is decoded once, the first time it is played, and kept for the
//   run. A file that does not decode is one error line naming it; its voices are 0 (nothing plays).
// - Channels are added when all are busy; a finished voice's channel is reused, and a voice number
//   never comes back, so Stop or IsPlaying on a voice that ended touches nothing else.
// - No sound card (SDL_mixer cannot open a device) is not an error: one info line, and the device keeps
//   time without a sound, as the null device does.
// - Install opens the device on a thread of its own, so that looking for a sound card does not delay
//   the first frame. The first call that needs the device waits for that thread. That thread also
//   loads SDL_mixer itself (the program does not link it). Without a sound card, SDL's ALSA driver is
//   not started at all: stopping it would wait up to a tenth of a second.
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace engine {

class MixerAudioDevice : public AudioDevice {
  public:
    static constexpr int FREQUENCY = 44100;  // 16-bit stereo at this rate, whatever the clips are

    // Opens the default sound device now; null with `error` set when there is none.
    static std::unique_ptr<MixerAudioDevice> Open(std::string& error);
    // Makes a device the runtime's and starts opening the sound device behind it (see above).
    static MixerAudioDevice& Install();
    // Waits until the device is open; the first time, one info line when there is no sound device.
    // True when sound plays for real.
    bool WaitUntilOpen() const;
    // The drivers SDL tries before ALSA, comma-separated in SDL's order (empty when ALSA comes first);
    // nothing when SDL has no ALSA driver. Without a sound card ALSA's driver is left out (see OpenMixer).
    static std::optional<std::string> DriversBeforeAlsa(const std::vector<std::string>& sdlOrder);

    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    int Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;

  private:
    MixerAudioDevice() = default;
    static bool OpenMixer(std::string& error);
    Mix_Chunk* ChunkOf(const AudioClip& clip);
    int ChannelOf(int voice) const;  // -1 when the voice is no longer on a channel

    mutable std::thread opener;  // while the sound device is being opened
    bool open = false;           // written by the opener before it ends
    std::string openError;
    mutable bool told = false;  // the info line for no device was written
    NullAudioDevice silent;     // keeps time when there is no sound device

    std::unordered_map<std::string, Mix_Chunk*> chunks;  // by file; null: the file did not decode
    std::vector<int> channelVoice;                       // the voice each channel last played
    int next = 1;
};

}  // namespace engine

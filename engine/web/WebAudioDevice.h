#pragma once
// Sound through the browser's Web Audio: each clip's file (from the packaged files) decoded once by the
// browser, each voice a buffer source through its own gain. Browsers start audio only after the player
// touches the page: the context is resumed on the first touch, key or click, and until then voices keep
// their time silently, so "is playing" means what it means with a sound card.
// A voice number is never reused, so Stop or IsPlaying on a voice that ended touches nothing else.
#include "engine/audio/AudioDevice.h"

namespace engine {

class WebAudioDevice : public AudioDevice {
  public:
    // Makes the device (the audio context, suspended until the first touch) and hands it to the runtime.
    static WebAudioDevice& Install();

    int Play(const AudioClip& clip, bool loop, float volume) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
};

}  // namespace engine

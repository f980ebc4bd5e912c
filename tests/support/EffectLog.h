#pragma once
// An audio device that remembers what was started, by clip name: looping clips (music) and the rest
// (effects), each in order, and the volume of each start.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace testing_support {

class EffectLog : public engine::NullAudioDevice {
  public:
    int Play(const engine::AudioClip& clip, bool loop, float volume) override {
        (loop ? music : effects).push_back(clip.Name());
        volumes.push_back(volume);
        return NullAudioDevice::Play(clip, loop, volume);
    }
    std::vector<std::string> effects, music;
    std::vector<float> volumes;  // of each start, music or effect
};

}  // namespace testing_support

#include "engine/audio/AudioDevice.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
std::unique_ptr<AudioDevice>& Slot() {
    static std::unique_ptr<AudioDevice> d = std::make_unique<NullAudioDevice>();
    return d;
}
}  // namespace

AudioDevice& AudioDevice::Current() {
    return *Slot();
}
void AudioDevice::Use(std::unique_ptr<AudioDevice> device) {
    if (device) Slot() = std::move(device);
}

int NullAudioDevice::Play(const AudioClip& clip, bool loop, float) {
    const double now = Time::UnscaledSeconds();
    voices.erase(std::remove_if(voices.begin(), voices.end(),
                                [now](const Voice& v) { return v.endTime >= 0 && v.endTime <= now; }),
                 voices.end());
    voices.push_back({next, loop ? -1.0 : now + clip.Length()});
    return next++;
}

void NullAudioDevice::Stop(int voice) {
    voices.erase(
        std::remove_if(voices.begin(), voices.end(), [voice](const Voice& v) { return v.id == voice; }),
        voices.end());
}

bool NullAudioDevice::IsPlaying(int voice) const {
    const double now = Time::UnscaledSeconds();
    for (const auto& v : voices)
        if (v.id == voice) return v.endTime < 0 || v.endTime > now;
    return false;
}

}  // namespace engine

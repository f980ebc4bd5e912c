/*
 * Swaps the runtime's sound output and supplies a silent one that works by the clock alone. Play
 * files a voice with its end time and IsPlaying compares that time with now, so nothing has to
 * tick the voices.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/base/RuntimeContext.h"
#include "engine/time/Time.h"

namespace engine {
AudioDevice& AudioDevice::Current() {
    return *Ctx().audio;
}
void AudioDevice::Use(std::unique_ptr<AudioDevice> device) {
    if (!device) return;
    RuntimeContext& c = Ctx();
    delete c.audio;  // the runtime owns the device in use
    c.audio = device.release();
}

int NullAudioDevice::Play(const AudioClip& clip, bool loop, float) {
    const double now = Time::UnscaledSeconds();
    // Voices that ran out stay listed until the next Play; looping ones have a negative end time
    // and are kept.
    voices.erase(std::remove_if(voices.begin(), voices.end(),
                                [now](const Voice& v) { return v.endTime >= 0 && v.endTime <= now; }),
                 voices.end());
    // A 2.5 second clip started at 10.0 ends at 12.5; one of length 0 already counts as over.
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

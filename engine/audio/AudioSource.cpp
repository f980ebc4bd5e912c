/*
 * Turns play requests into voices on the current device and keeps their numbers: one for Play, a
 * list for one-shots. Zero means no voice, which is also what the device returns when it could not
 * play.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

void AudioSource::SetVolume(float v) {
    volume = std::clamp(v, 0.0f, 1.0f);
    // One-shots already sounding keep the volume they started with.
    if (voice) AudioDevice::Current().SetVolume(voice, volume);
}

void AudioSource::Play() {
    AudioDevice& d = AudioDevice::Current();
    if (voice) d.Stop(voice);
    voice = clip ? d.Play(*clip, loop, volume) : 0;
}

void AudioSource::PlayOneShot(AudioClip& c, float volumeScale) {
    AudioDevice& d = AudioDevice::Current();
    // Ended one-shots are weeded out here, so the list does not grow with every shot.
    oneShots.erase(std::remove_if(oneShots.begin(), oneShots.end(), [&d](int v) { return !d.IsPlaying(v); }),
                   oneShots.end());
    if (int v = d.Play(c, false, volume * volumeScale)) oneShots.push_back(v);
}

void AudioSource::Stop() {
    AudioDevice& d = AudioDevice::Current();
    if (voice) d.Stop(voice);
    voice = 0;
    for (int v : oneShots) d.Stop(v);
    oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    const AudioDevice& d = AudioDevice::Current();
    if (voice && d.IsPlaying(voice)) return true;
    return std::any_of(oneShots.begin(), oneShots.end(), [&d](int v) { return d.IsPlaying(v); });
}

}  // namespace engine

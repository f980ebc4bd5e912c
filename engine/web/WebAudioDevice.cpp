/*
 * Hands each audio call to the page's JavaScript through a matching EM_JS function and keeps no
 * voice state in C++. The number that Play gets back is the only link to a sound: Stop, SetVolume
 * and IsPlaying pass it on unchanged.
 */
#include "engine/web/WebAudioDevice.h"

#include <emscripten.h>

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

// The JavaScript side lives in Module.scourAudio (web.pre.js makes it).
EM_JS(int, scour_audio_play, (const char* file, int loop, float volume, float lengthHint), {
    return Module.scourAudio.play(UTF8ToString(file), loop !== 0, volume, lengthHint);
});
EM_JS(void, scour_audio_stop, (int voice), { Module.scourAudio.stop(voice); });
EM_JS(void, scour_audio_volume, (int voice, float volume), { Module.scourAudio.volume(voice, volume); });
EM_JS(int, scour_audio_playing, (int voice), { return Module.scourAudio.playing(voice) ? 1 : 0; });

}  // namespace

WebAudioDevice& WebAudioDevice::Install() {
    auto d = std::make_unique<WebAudioDevice>();
    // The reference is taken before the move, because d no longer owns the device afterwards.
    WebAudioDevice& device = *d;
    AudioDevice::Use(std::move(d));
    return device;
}

int WebAudioDevice::Play(const AudioClip& clip, bool loop, float volume) {
    // The temporary string lives until the call returns, long enough for UTF8ToString to copy the
    // name into a JavaScript string.
    return scour_audio_play(clip.File().string().c_str(), loop ? 1 : 0, volume, clip.Length());
}

void WebAudioDevice::Stop(int voice) {
    scour_audio_stop(voice);
}

void WebAudioDevice::SetVolume(int voice, float volume) {
    scour_audio_volume(voice, volume);
}

bool WebAudioDevice::IsPlaying(int voice) const {
    return scour_audio_playing(voice) != 0;
}

}  // namespace engine

#pragma once
// Plays clips on the object's channel: one clip at a time with Play (optionally looping), and any
// number of overlapping one-shots with PlayOneShot.
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
  public:
    AudioClip* Clip() const { return clip; }
    void SetClip(AudioClip* c) { clip = c; }
    bool Loop() const { return loop; }
    void SetLoop(bool v) { loop = v; }
    float Volume() const { return volume; }
    void SetVolume(float v);

    // Starts the clip from its beginning, replacing what this source played with Play.
    void Play();
    // Plays the clip once on top of whatever sounds, at volume * volumeScale.
    void PlayOneShot(AudioClip& c, float volumeScale = 1.0f);
    void Stop();
    bool IsPlaying() const;

    void OnDestroy() override { Stop(); }

  private:
    AudioClip* clip = nullptr;  // assets live for the whole run
    bool loop = false;
    float volume = 1.0f;
    int voice = 0;
    std::vector<int> oneShots;
};

}  // namespace engine

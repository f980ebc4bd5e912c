#pragma once
// The sound player: one looping music channel and one effect channel, with a per-effect cool-down
// that keeps a rapidly repeated effect from stacking. Lives on the startup object. The music channel
// is silent while the music is off (SetMusicOn) and the effect channel while the sound is off
// (SetSoundOn); start-up hands both the player's settings. Music starts on the sound player's next
// frame: the device reads and converts the whole file then (a long loop), so the frame that asked for it
// (the title's first) is drawn without waiting for that.
#include <string>
#include <unordered_map>

#include "engine/audio/AudioSource.h"
#include "game/core/SingletonBehaviour.h"

namespace scour {

class SoundMgr : public SingletonBehaviour<SoundMgr> {
  public:
    // The interface's effects (assets/Sound/<name>.wav, made by tools/sounds.py).
    static constexpr const char* CLICK = "click";  // any button pressed (Launch hooks every button)
    static constexpr const char* COIN = "coin";    // one coin landing in the result's gold counter
    static constexpr const char* TITLE = "title";  // the title's jingle as it opens
    // The result's stars, one to three: "star1" .. "star3".
    static std::string StarSound(int star);

    void Start() override;
    void Update() override;

    void PlayMusic(const std::string& _name);
    float GetMusicLength() const;
    void PlaySound(const std::string& _name);
    void SetMusicVol(float vol, bool close);
    void SetSoundVo(float vol, bool close);
    // The music channel at full volume, or silent while off; kept for a channel made later.
    void SetMusicOn(bool on);
    bool MusicOn() const { return musicOn; }
    // The effect channel at full volume, or silent while off; kept for a channel made later.
    void SetSoundOn(bool on);
    bool SoundOn() const { return soundOn; }

    engine::Ref<engine::AudioSource> soundSource;
    engine::Ref<engine::AudioSource> bgSource;
    std::unordered_map<std::string, float> playRecord;
    float playCD = 0.1f;

  private:
    bool musicOn = true;
    bool soundOn = true;
    bool musicPending = false;  // a clip set on the music channel, to start on the next frame
    engine::AudioSource* MakeChannel(const char* name);
};

}  // namespace scour

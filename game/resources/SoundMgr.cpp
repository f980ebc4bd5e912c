/*
 * Plays music on one looping channel and short effects on another. Start creates both; until then
 * nothing sounds, but the on/off flags are kept and Start applies them. PlayMusic only sets the
 * clip and raises a flag, and the next Update starts it.
 */
#include "game/resources/SoundMgr.h"

#include "engine/audio/AudioClip.h"
#include "engine/time/Time.h"
#include "game/resources/LocalAssetMgr.h"

namespace scour {

engine::AudioSource* SoundMgr::MakeChannel(const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->GetTransform().SetParent(&GetTransform(), false);
    return go->AddComponent<engine::AudioSource>();  // a new object: it has none yet
}

// Clamps to the range 1 to 3: 0 gives "star1" and 5 gives "star3".
std::string SoundMgr::StarSound(int star) {
    return "star" + std::to_string(star < 1 ? 1 : star > 3 ? 3 : star);
}

void SoundMgr::Start() {
    bgSource = MakeChannel("musicBg");
    bgSource->SetLoop(true);
    soundSource = MakeChannel("soundGo");
    SetMusicVol(1.0f, !musicOn);
    SetSoundVo(1.0f, !soundOn);
}

void SoundMgr::PlayMusic(const std::string& _name) {
    engine::AudioClip* clip = LocalAssetMgr::Instance().Load_Music(_name);
    // A missing clip returns before the Stop below, so the current music goes on.
    if (!clip || !bgSource) return;
    if (bgSource->IsPlaying()) bgSource->Stop();
    bgSource->SetClip(clip);
    musicPending = true;
}

void SoundMgr::Update() {
    if (!musicPending || !bgSource) return;
    musicPending = false;
    bgSource->Play();
}

float SoundMgr::GetMusicLength() const {
    return bgSource && bgSource->Clip() ? bgSource->Clip()->Length() : 0.0f;
}

void SoundMgr::PlaySound(const std::string& _name) {
    const float now = engine::Time::Seconds();
    auto it = playRecord.find(_name);
    if (it == playRecord.end()) {
        playRecord[_name] = now;
    } else {
        // A small tolerance so that a gap of exactly the cool-down plays despite float sums.
        if (now - it->second < playCD - 1e-5f) return;
        // Only accepted calls move the time: with a playCD of 0.1, calls at 0, 0.06 and 0.12 pass,
        // drop and pass, because the third is measured from 0.
        it->second = now;
    }
    engine::AudioClip* clip = LocalAssetMgr::Instance().Load_Music(_name);
    if (!clip || !soundSource) return;
    soundSource->PlayOneShot(*clip, 1.0f);
}

void SoundMgr::SetMusicVol(float vol, bool close) {
    if (bgSource) bgSource->SetVolume(close ? 0.0f : vol);
}

// Mutes by volume alone, so the music is not stopped, and switching it on sets full volume rather
// than an earlier level.
void SoundMgr::SetMusicOn(bool on) {
    musicOn = on;
    SetMusicVol(1.0f, !on);
}

void SoundMgr::SetSoundOn(bool on) {
    soundOn = on;
    SetSoundVo(1.0f, !on);
}

void SoundMgr::SetSoundVo(float vol, bool close) {
    if (soundSource) soundSource->SetVolume(close ? 0.0f : vol);
}

}  // namespace scour

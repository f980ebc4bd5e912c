#pragma once
// The music, sound and vibration switches, read from and written to the preference store at every use
// ("OpenMusic", "OpenSound", "OpenVirate"; all on when never set). Sound is every effect: the buttons'
// click, the result's stars and coins, the title's jingle and the tools' sounds.
#include <string>

#include "game/core/Singleton.h"

namespace scour {

class SettingsMgr : public Singleton<SettingsMgr> {
  public:
    std::string MUSIC_KEY = "OpenMusic";
    std::string VIRATE_KEY = "OpenVirate";
    std::string SOUND_KEY = "OpenSound";

    void Init() {}
    void Clear() {}

    bool OpenMusic() const;
    void SetOpenMusic(bool value);
    bool OpenSound() const;
    void SetOpenSound(bool value);
    bool OpenVirate() const;
    void SetOpenVirate(bool value);

  private:
    friend class Singleton<SettingsMgr>;
    SettingsMgr() = default;
};

}  // namespace scour

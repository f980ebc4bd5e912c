#pragma once
// The music and vibration switches, read from and written to the preference store at every use
// ("OpenMusic", "OpenVirate"; both on when never set).
#include <string>

#include "game/core/Singleton.h"

namespace scour {

class SettingsMgr : public Singleton<SettingsMgr> {
  public:
    std::string MUSIC_KEY = "OpenMusic";
    std::string VIRATE_KEY = "OpenVirate";

    void Init() {}
    void Clear() {}

    bool OpenMusic() const;
    void SetOpenMusic(bool value);
    bool OpenVirate() const;
    void SetOpenVirate(bool value);

  private:
    friend class Singleton<SettingsMgr>;
    SettingsMgr() = default;
};

}  // namespace scour

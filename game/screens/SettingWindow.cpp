#include "game/screens/SettingWindow.h"

#include "game/meta/SettingsMgr.h"
#include "game/resources/SoundMgr.h"
#include "game/ui/Util.h"

namespace scour {

void SettingWindow::InitCtrl() {
    btnMusic = Util::GetChildControl<engine::Button>(&GetGameObject(), "Root/btnMusic");
    btnVibrate = Util::GetChildControl<engine::Button>(&GetGameObject(), "Root/btnVibrate");
    txtMusic = Util::GetChildControl<engine::Text>(&GetGameObject(), "Root/btnMusic/Label");
    txtVibrate = Util::GetChildControl<engine::Text>(&GetGameObject(), "Root/btnVibrate/Label");
}

void SettingWindow::InitMsg() {
    if (btnMusic) btnMusic->onClick.AddListener<&SettingWindow::OnBtnMusicClick>(this);
    if (btnVibrate) btnVibrate->onClick.AddListener<&SettingWindow::OnBtnVibrateClick>(this);
}

void SettingWindow::ClearMsg() {
    if (btnMusic) btnMusic->onClick.RemoveListener<&SettingWindow::OnBtnMusicClick>(this);
    if (btnVibrate) btnVibrate->onClick.RemoveListener<&SettingWindow::OnBtnVibrateClick>(this);
}

void SettingWindow::OnBtnMusicClick() {
    SettingsMgr& settings = SettingsMgr::Instance();
    settings.SetOpenMusic(!settings.OpenMusic());
    SoundMgr::Instance().SetMusicOn(settings.OpenMusic());
    Refresh();
}

void SettingWindow::OnBtnVibrateClick() {
    SettingsMgr& settings = SettingsMgr::Instance();
    settings.SetOpenVirate(!settings.OpenVirate());
    Refresh();
}

void SettingWindow::Refresh() {
    const SettingsMgr& settings = SettingsMgr::Instance();
    if (txtMusic) txtMusic->SetText(settings.OpenMusic() ? "MUSIC: ON" : "MUSIC: OFF");
    if (txtVibrate) txtVibrate->SetText(settings.OpenVirate() ? "VIBRATION: ON" : "VIBRATION: OFF");
}

}  // namespace scour

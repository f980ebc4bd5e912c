#pragma once
// The result: the win panel's next button ("Root/win/btnNext") goes on to the next level, the lose
// panel's restart button ("Root/lose/btnRestart") loads the level again. OnGameOver [won] picks the
// panel. A win is paid at once (LevelReward: gold, experience and the run's score, from the reward
// table); the win panel shows what the win earned: the hazards' points ("win/txtCleaned"), the time
// bonus on a line of its own ("win/txtBonus"), the score ("win/txtScore"), the best score of this level
// ("win/txtBest", "LEVEL 1 BEST 2675"), the gold earned ("win/txtEarned") and the balance counting up from what it was to
// what it is now ("win/txtGold", an AnimText). The next button's label ("win/btnNext/Label") names the
// level it goes to ("NEXT: LEVEL 2"; after the last level, 1 again). A win's score, stars, coins and
// gold count are shown by the win panel's ResultShow (the stars from the reward table's Star2 and Star3).
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/bus/MsgRegistration.h"
#include "game/screens/ResultShow.h"
#include "game/ui/AnimText.h"
#include "game/ui/BaseWindowWrapper.h"

namespace scour {

class GameOverWindow : public BaseWindowWrapper<GameOverWindow> {
  public:
    engine::Ref<engine::Transform> root;
    engine::Ref<engine::Button> btnNext;
    engine::Ref<engine::Button> btnRestart;
    engine::Ref<engine::Transform> win;
    engine::Ref<engine::Transform> lose;
    engine::Ref<engine::Text> txtScore;
    engine::Ref<engine::Text> txtBest;
    engine::Ref<AnimText> txtGold;
    engine::Ref<engine::Text> txtCleaned;
    engine::Ref<engine::Text> txtBonus;
    engine::Ref<engine::Text> txtEarned;
    engine::Ref<engine::Text> txtNext;
    engine::Ref<ResultShow> show;  // on the win panel

    void InitCtrl() override;
    void OnPreOpen() override {}
    void OnOpen() override {}
    void InitMsg() override;
    void ClearMsg() override;

    // [0] bool: true when the level was won (and paid, see above).
    void OnGameOver(const Payload& objs);
    void OnBtnNextClick();
    void OnBtnRestartClick();
    // The level after `level`: the first again after the last level shipped.
    static int32_t NextLevel(int32_t level);

  private:
    void ShowWin();
    std::vector<MsgRegistration> msgs;
};

}  // namespace scour

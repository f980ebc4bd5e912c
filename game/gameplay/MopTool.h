#pragma once
// The mop pushes the rubbish by its body (physics does the sweeping); handed over, it brings the shovel
// to the place the level's script gives it in the view.
namespace scour {

class PlayerMgr;

class MopTool {
  public:
    explicit MopTool(PlayerMgr& pm) : pm(pm) {}
    // Places and shows the shovel next to the mop.
    void BringShovel();

  private:
    PlayerMgr& pm;
};

}  // namespace scour

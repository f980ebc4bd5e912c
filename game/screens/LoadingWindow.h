#pragma once
// Shown while a scene loads (the Loading state). A static screen: the progress it hears is not shown.
#include "game/bus/MsgRegistration.h"
#include "game/ui/BaseWindowWrapper.h"

namespace scour {

class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
  public:
    void InitMsg() override;
    void ClearMsg() override { msgs.clear(); }
    // [0] float: the load's progress, 0 to 1.
    void OnLoadingProgress(const Payload& objs);

    float lastProgress = 0.0f;  // what the last message said

  private:
    std::vector<MsgRegistration> msgs;
};

}  // namespace scour

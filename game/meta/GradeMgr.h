#pragma once
// The player's grade (stored under "Grade", 1 on a fresh store) and the experience collected towards
// the next one (stored under "Exp", so a game closed between wins keeps it). The next grade needs
// grade x 100 + 100 experience; an assignment that reaches it carries the rest over and gains exactly
// one grade, however much is left. Changes are announced as GradeChange [new - old, grade] and
// ExpChange [assigned - old, experience, need]; a new grade is also the GradeNum task counter. The
// stored values are read on first use; Init reads them again and brings a GradeNum counter that is
// behind the grade (a store from before it was counted) up to it.
#include <cstdint>

#include "game/bus/Value.h"
#include "game/core/Singleton.h"

namespace scour {

class GradeMgr : public Singleton<GradeMgr> {
  public:
    static constexpr int32_t DefaultMaxExp = 100;
    static constexpr int32_t GradeMaxExp = 100;
    static constexpr const char* GRADE = "Grade";
    static constexpr const char* EXP = "Exp";

    // Reads the stored grade and experience again and works out the need.
    void Init();
    void Clear() {}

    void MaxExpCalculation();
    // A handler for a message carrying the experience gained as element 0 (an int); nothing registers
    // it today.
    void OnExpAdd(const Payload& objs);

    int32_t CurGrade();
    void SetCurGrade(int32_t value);
    int32_t CurExp();
    void SetCurExp(int32_t value);
    // The experience the next grade needs.
    int32_t MaxExp();

  private:
    friend class Singleton<GradeMgr>;
    GradeMgr() = default;
    void Load();
    void EnsureLoaded() {
        if (!loaded) Load();
    }

    int32_t m_curGrade = 1;
    int32_t m_maxExp = 200;
    int32_t m_curExp = 0;
    bool loaded = false;
};

}  // namespace scour

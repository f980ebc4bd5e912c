#pragma once
// What a won level pays and how its score is worked out: gold and experience, the score of each
// hazard cleaned (stain, fly, piece of rubbish) and a time bonus that shrinks by TimePenalty a second
// and never goes below zero. A win earns one star; a score of at least Star2 earns two and one of at
// least Star3 three. Star scores that are no whole numbers, below zero or not rising (Star2 above Star3)
// are an error line naming the file and its line, and that level's wins show one star.
#include <cstdint>
#include <map>
#include <string_view>

#include "game/tables/RefBase.h"

namespace scour {

class RefReward : public RefBase {
  public:
    static constexpr std::string_view className = "RefReward";

    std::string GetFirstKeyName() const override { return "Level"; }
    void LoadByLine(const RowMap& _value, int32_t _line) override;
    std::string_view ClassName() const override { return className; }

    // The record of that level; null (with an error line) when there is none.
    static const RefReward* GetRef(int32_t level);
    // The same without the error line (the win has said so already).
    static const RefReward* Find(int32_t level);

    int32_t Level = 0;
    int32_t Gold = 0;
    int32_t Exp = 0;
    int32_t HazardScore = 0;
    int32_t TimeBonus = 0;
    int32_t TimePenalty = 0;
    int32_t Star2 = 0;
    int32_t Star3 = 0;
    // False when the row's star scores were bad (see above).
    bool starsValid = false;

    // The stars a won level's score earns: 1 to 3.
    int32_t StarsFor(int32_t score) const;

    // The file the table is read from, as error lines name it.
    static constexpr std::string_view FILE = "refdata/reward.txt";

    // Every reward record by Level.
    static inline engine::RuntimeLocal<std::map<int32_t, RefReward>> cacheMap;  // kept with the runtime

  private:
    void ReadStars();
};

}  // namespace scour

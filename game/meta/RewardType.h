/*
 * Gives the kinds of payout fixed integer values and a table that pairs each value with its text,
 * so that EnumInfo lookups can name them.
 */
#pragma once
// What a sign-in day pays out.
#include <cstdint>
#include <string_view>
#include <utility>

#include "game/core/EnumNames.h"

namespace scour {

enum class RewardType : int32_t { Coin = 0, Item = 1 };

template <>
struct EnumInfo<RewardType> {
    static constexpr std::string_view name = "RewardType";
    static constexpr std::pair<RewardType, std::string_view> members[] = {{RewardType::Coin, "Coin"},
                                                                          {RewardType::Item, "Item"}};
};

}  // namespace scour

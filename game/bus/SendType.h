#pragma once
// The message types of the game's bus. There is no member 0: a zero value is never a message.
#include <cstdint>
#include <string_view>
#include <utility>

#include "game/core/EnumNames.h"

namespace scour {

#define SCOUR_SEND_TYPES(X)  \
    X(TimeUpdate, 1)         \
    X(LoadingProgress, 2)    \
    X(SignChane, 3)          \
    X(GradeChange, 4)        \
    X(ExpChange, 5)          \
    X(GoldChange, 6)         \
    X(ScoreChange, 7)        \
    X(RoleChange, 8)         \
    X(SignDayChange, 9)      \
    X(TryUnLockItem, 10)     \
    X(UnLockItemSuccess, 11) \
    X(UseItemChange, 12)     \
    X(TaskComplete, 13)      \
    X(TaskValueChange, 14)   \
    X(OnGameStart, 15)       \
    X(OnGameOver, 16)        \
    X(GetTool, 17)           \
    X(PutDownTool, 18)       \
    X(ChangeCa, 19)          \
    X(GetCanvas, 20)         \
    X(ChangeImage, 21)       \
    X(HideDir, 22)           \
    X(InitTexture, 23)       \
    X(ChangeTwoImage, 24)    \
    X(SetImgPos, 25)         \
    X(GetImgPos, 26)
SCOUR_NAMED_ENUM(SendType, int32_t, SCOUR_SEND_TYPES);

}  // namespace scour

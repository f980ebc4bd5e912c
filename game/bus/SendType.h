#pragma once
// The message types of the game's bus. There is no member 0: a zero value is never a message.
#include <cstdint>
#include <string_view>
#include <utility>

#include "game/core/EnumNames.h"

namespace scour {

enum class SendType : int32_t {
    TimeUpdate = 1,
    LoadingProgress = 2,
    SignChane = 3,
    GradeChange = 4,
    ExpChange = 5,
    GoldChange = 6,
    ScoreChange = 7,
    RoleChange = 8,
    SignDayChange = 9,
    TryUnLockItem = 10,
    UnLockItemSuccess = 11,
    UseItemChange = 12,
    TaskComplete = 13,
    TaskValueChange = 14,
    OnGameStart = 15,
    OnGameOver = 16,
    GetTool = 17,
    PutDownTool = 18,
    ChangeCa = 19,
    GetCanvas = 20,
    ChangeImage = 21,
    HideDir = 22,
    InitTexture = 23,
    ChangeTwoImage = 24,
    SetImgPos = 25,
    GetImgPos = 26,
};

template <>
struct EnumInfo<SendType> {
    static constexpr std::string_view name = "SendType";
    static constexpr std::pair<SendType, std::string_view> members[] = {
        {SendType::TimeUpdate, "TimeUpdate"},
        {SendType::LoadingProgress, "LoadingProgress"},
        {SendType::SignChane, "SignChane"},
        {SendType::GradeChange, "GradeChange"},
        {SendType::ExpChange, "ExpChange"},
        {SendType::GoldChange, "GoldChange"},
        {SendType::ScoreChange, "ScoreChange"},
        {SendType::RoleChange, "RoleChange"},
        {SendType::SignDayChange, "SignDayChange"},
        {SendType::TryUnLockItem, "TryUnLockItem"},
        {SendType::UnLockItemSuccess, "UnLockItemSuccess"},
        {SendType::UseItemChange, "UseItemChange"},
        {SendType::TaskComplete, "TaskComplete"},
        {SendType::TaskValueChange, "TaskValueChange"},
        {SendType::OnGameStart, "OnGameStart"},
        {SendType::OnGameOver, "OnGameOver"},
        {SendType::GetTool, "GetTool"},
        {SendType::PutDownTool, "PutDownTool"},
        {SendType::ChangeCa, "ChangeCa"},
        {SendType::GetCanvas, "GetCanvas"},
        {SendType::ChangeImage, "ChangeImage"},
        {SendType::HideDir, "HideDir"},
        {SendType::InitTexture, "InitTexture"},
        {SendType::ChangeTwoImage, "ChangeTwoImage"},
        {SendType::SetImgPos, "SetImgPos"},
        {SendType::GetImgPos, "GetImgPos"},
    };
};

}  // namespace scour

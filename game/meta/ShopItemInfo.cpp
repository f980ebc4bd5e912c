/*
 * Decides whether a shop item is locked, usable or in use, and writes the texts that describe its
 * condition. The state is a cached copy of two stored facts, the item's unlock flag and the id in
 * use, so Refresh must run after either changes. An unlock request travels as a message to
 * ShopMgr, which checks the condition and calls UnLock on its own entry; the flag in the store is
 * what both sides then agree on. Conditions are looked up live in CurrencyMgr and TaskMgr on each
 * call.
 */
#include "game/meta/ShopItemInfo.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "game/bus/Send.h"
#include "game/meta/CurrencyMgr.h"
#include "game/meta/ShopMgr.h"
#include "game/meta/TaskMgr.h"
#include "game/resources/LocalSave.h"
#include "game/tables/RefTask.h"

namespace scour {

namespace {

// Every literal "{0}" (and "{1}") replaced; any other brace in the text stays as it is.
std::string Fill(std::string text, std::string_view mark, const std::string& with) {
    // The search goes on behind the inserted text, so a replacement that contains the mark itself
    // is not filled again and the loop ends.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
        text.replace(at, mark.size(), with);
    return text;
}

std::string Fill(const std::string& format, int32_t now, int32_t target) {
    return Fill(Fill(format, "{0}", std::to_string(now)), "{1}", std::to_string(target));
}

// The switches below return for the known types, so this is reached only when a table row holds
// some other number.
void NotDefined(UnLockType type) {
    engine::Log::Error("not define type:" + EnumName(type));
}

// "1 more game", "3 more games".
std::string More(int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " more " + (n == 1 ? one : many);
}

}  // namespace

ShopItemInfo::ShopItemInfo(const RefShop& _refShop) : refShop(_refShop) {
    Refresh();
}

void ShopItemInfo::Refresh() {
    itemState = LocalSave::GetBool(UnLockKey(), false) ? ShopItemState::CanUse : ShopItemState::Lock;
    // Being in use wins over the flag: an item whose id is in use reads InUse even if its unlock
    // flag was never set.
    if (ShopMgr::Instance().UseItemId() == refShop.ItemId) itemState = ShopItemState::InUse;
}

bool ShopItemInfo::CanUnLock() const {
    switch (refShop.UnLockType) {
        case UnLockType::None:
            return true;
        case UnLockType::Gold:
            // Gold equal to the price is enough.
            return refShop.Param <= CurrencyMgr::Instance().Gold();
        case UnLockType::Task: {
            const TaskInfo* task = TaskMgr::Instance().GetTaskInfo(refShop.Param);
            if (!task) {
                engine::Log::Error("taskinfo is null:" + std::to_string(refShop.Param));
                return false;
            }
            // Asks for the task's lasting completion, not its counter, so a counter that drops
            // later does not close the condition again.
            return task->taskState == TaskState::Complete;
        }
    }
    NotDefined(refShop.UnLockType);
    return false;
}

// Does not test the condition; callers do that first. The flag is stored before Refresh reads it,
// and Refresh runs before the send so that the message carries the new state.
void ShopItemInfo::UnLock() {
    LocalSave::SetBool(UnLockKey(), true);
    Refresh();
    Send::SendMsg(SendType::UnLockItemSuccess, {itemState});
}

UnLockItemResult ShopItemInfo::TryUnLockItem() {
    if (itemState != ShopItemState::Lock) return UnLockItemResult::Unlocked;
    // Checked here too, so that a request that cannot succeed sends no message and leaves no error
    // line from the shop.
    if (!CanUnLock()) return UnLockItemResult::Fail;
    Send::SendMsg(SendType::TryUnLockItem, {refShop.ItemId});
    // The shop unlocks inside that send, or not at all (nobody listening, no such entry, the
    // condition no longer holds): only the flag tells.
    if (!LocalSave::GetBool(UnLockKey(), false)) return UnLockItemResult::Fail;
    // The shop unlocked its own entry for this id, which may be another object than this one, so
    // the state here is read again.
    Refresh();
    return UnLockItemResult::Success;
}

bool ShopItemInfo::HasNewItem() const {
    if (itemState != ShopItemState::CanUse) return false;
    // A missing entry counts as new: an unlocked item stays new until false is stored under its
    // key. Locked items and the one in use are not reported as new.
    return LocalSave::GetBool(NewItemKey(), true);
}

std::string ShopItemInfo::GetDesc() const {
    switch (refShop.UnLockType) {
        case UnLockType::None:
            return refShop.Desc;
        case UnLockType::Gold:
            return Fill(refShop.Desc, "{0}", std::to_string(refShop.Param));
        case UnLockType::Task: {
            const RefTask* task = RefTask::GetRef(refShop.Param);  // logs a missing row
            if (!task) return refShop.Desc;
            return Fill(refShop.Desc, "{0}", std::to_string(task->Condition));
        }
    }
    NotDefined(refShop.UnLockType);
    return "";
}

std::string ShopItemInfo::GetProgress() const {
    // The colour follows CanUnLock, not the two numbers. With 30 gold and a price of 100 the
    // result is "<color=#FF0000>30</color>/100".
    const std::string format =
        CanUnLock() ? "<color=#00FF00>{0}</color>/{1}" : "<color=#FF0000>{0}</color>/{1}";
    switch (refShop.UnLockType) {
        case UnLockType::Task: {
            const TaskInfo* task = TaskMgr::Instance().GetTaskInfo(refShop.Param);
            if (!task) {
                engine::Log::Error("taskinfo is null:" + std::to_string(refShop.Param));
                return "";
            }
            return Fill(format, task->CurValue(), task->refTask.Condition);
        }
        case UnLockType::Gold:
            return Fill(format, CurrencyMgr::Instance().Gold(), refShop.Param);
        case UnLockType::None:
            return "";
    }
    NotDefined(refShop.UnLockType);
    return "";
}

std::string ShopItemInfo::GetMissing() const {
    if (CanUnLock()) return "";
    switch (refShop.UnLockType) {
        case UnLockType::None:
            return "";
        case UnLockType::Gold:
            // Price 500 with 380 gold gives "120 more gold". The subtraction runs in 64 bits so
            // that extreme values cannot overflow, and it is above 0 because CanUnLock has just
            // failed.
            return More(int64_t{refShop.Param} - CurrencyMgr::Instance().Gold(), "gold", "gold");
        case UnLockType::Task: {
            const TaskInfo* task = TaskMgr::Instance().GetTaskInfo(refShop.Param);
            if (!task) return "";  // CanUnLock said so
            // A Condition of 10 with the counter at 7 leaves 3. The floor of 1 keeps the text from
            // asking for 0 or fewer while the task is not marked complete.
            const int64_t left = std::max<int64_t>(1, int64_t{task->refTask.Condition} - task->CurValue());
            switch (task->refTask.TaskType) {
                case TaskType::SignInDay:
                    return "Sign in on " + More(left, "day", "days");
                case TaskType::GradeNum:
                    return More(left, "grade", "grades");
                case TaskType::BestScore:
                    return More(left, "point on your best score", "points on your best score");
                case TaskType::GameTimes:
                    return More(left, "game", "games");
                case TaskType::ReliveTimes:
                    return More(left, "revive", "revives");
                // This counter has no wording, so the text stays empty.
                case TaskType::Nothing:
                    break;
            }
            return "";
        }
    }
    return "";
}

}  // namespace scour

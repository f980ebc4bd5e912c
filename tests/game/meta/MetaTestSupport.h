#pragma once
// What the meta layer's tests share: a preference store of their own, the design tables from text,
// and a recorder of bus messages ("GoldChange[50,350]", enumeration values by member name).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Paths.h"
#include "game/bus/Send.h"
#include "game/meta/Clock.h"
#include "game/tables/D2TableMgr.h"
#include "game/tables/RefShop.h"
#include "game/tables/RefSign.h"
#include "game/tables/RefTask.h"
#include "tests/support/TempFolder.h"

namespace scour::test {

// Writes down every message of the types it listens to, in the order they are sent.
class BusRecorder {
  public:
    explicit BusRecorder(std::vector<SendType> types) {
        for (SendType type : types) {
            listeners.push_back(std::make_unique<Listener>(Listener{type, &log}));
            registrations.push_back(
                Send::Register(type, BroadcastCallBack::Of<&Listener::On>(listeners.back().get())));
        }
    }
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    const std::vector<std::string>& Log() const { return log; }

  private:
    struct Listener {
        SendType type;
        std::vector<std::string>* log;
        void On(const Payload& objs) { log->push_back(EnumName(type) + ToJson(objs).dump()); }
    };
    std::vector<std::string> log;
    std::vector<std::unique_ptr<Listener>> listeners;
    std::vector<MsgRegistration> registrations;
};

inline void LoadShop(const std::string& rows) {
    RefShop::cacheMap->clear();  // a new table, not one added to the last
    D2TableMgr::LoadByTable<int32_t, RefShop>(
        *RefShop::cacheMap,
        D2TableMgr::LoadTableByText("shop", "notes\nItemId\tUnLockType\tParam\tDesc\n" + rows, 2, 3));
}
inline void LoadSign(const std::string& rows) {
    RefSign::cacheMap->clear();  // a new table, not one added to the last
    D2TableMgr::LoadByTable<int32_t, RefSign>(
        *RefSign::cacheMap,
        D2TableMgr::LoadTableByText("sign", "notes\nDay\tRewardType\tRewardNum\n" + rows, 2, 3));
}
inline void LoadTask(const std::string& rows) {
    RefTask::cacheMap->clear();  // a new table, not one added to the last
    D2TableMgr::LoadByTable<int32_t, RefTask>(
        *RefTask::cacheMap,
        D2TableMgr::LoadTableByText("task", "notes\nTaskId\tTaskType\tCondition\n" + rows, 2, 3));
}

// Every test has a runtime of its own; this one's preference store lives in a fresh folder, and the
// clock is handed back at the end.
class MetaTest : public ::testing::Test {
  protected:
    MetaTest() { engine::Paths::SetDataDir(data.Path()); }
    ~MetaTest() override { Clock::Reset(); }
    testing_support::TempFolder data;
};

}  // namespace scour::test

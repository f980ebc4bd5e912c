/*
 * Checks that the gold balance and its stored value stay in step. The balance comes from the store
 * on first use or at Init, and a change is written back and announced on the bus as the difference
 * followed by the new balance.
 */
#include "game/meta/CurrencyMgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "game/resources/LocalSave.h"
#include "tests/game/meta/MetaTestSupport.h"

namespace scour {
namespace {

using ::testing::ElementsAre;

class CurrencyMgrTest : public test::MetaTest {};

TEST_F(CurrencyMgrTest, AFreshStoreHoldsNoGold) {
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
}

TEST_F(CurrencyMgrTest, TheSavedBalanceIsReadOnFirstUseSoAChangeBeforeInitKeepsIt) {
    LocalSave::SetInt("Gold", 300);  // an earlier run's balance
    test::BusRecorder bus({SendType::GoldChange});
    CurrencyMgr& gold = CurrencyMgr::Instance();
    // No Init has run yet: Gold() must fetch the 300 first, or the sum would be 50 and the saved
    // balance lost.
    gold.SetGold(gold.Gold() + 50);
    EXPECT_EQ(gold.Gold(), 350);
    EXPECT_EQ(LocalSave::GetInt("Gold", 0), 350);
    EXPECT_THAT(bus.Take(), ElementsAre("GoldChange[50,350]"));
    gold.Init();  // reads the store again: nothing lost
    EXPECT_EQ(gold.Gold(), 350);
}

TEST_F(CurrencyMgrTest, ASetterFirstAnnouncesTheChangeFromTheSavedBalance) {
    LocalSave::SetInt("Gold", 120);
    test::BusRecorder bus({SendType::GoldChange});
    CurrencyMgr::Instance().SetGold(-30);  // no bound below
    // From 120 to -30 is a change of -150, which comes out right only if the setter reads the
    // saved balance before it overwrites it.
    EXPECT_THAT(bus.Take(), ElementsAre("GoldChange[-150,-30]"));
    EXPECT_EQ(LocalSave::GetInt("Gold", 0), -30);
}

TEST_F(CurrencyMgrTest, AStoredGoldOfAnotherTypeIsAnErrorLineAndTheNextChangeStoresAnInt) {
    const struct {
        const char* type;
        void (*store)();
    } cases[] = {
        {"string", [] { LocalSave::SetString("Gold", "9999 coins"); }},
        {"float", [] { LocalSave::SetFloat("Gold", 9999.5f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The second round replaces the int left by the first, and the Init below makes the same
        // manager read it again.
        c.store();
        engine::LogCapture capture;
        CurrencyMgr& gold = CurrencyMgr::Instance();
        gold.Init();
        EXPECT_EQ(gold.Gold(), 0);
        const auto errors = capture.Messages(engine::LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("\"Gold\" is stored as " + std::string(c.type) + ", not int; read as the default"),
                  std::string::npos)
            << errors[0];
        EXPECT_EQ(errors[0].find("9999"), std::string::npos) << "the value is not shown";
        gold.SetGold(gold.Gold() + 50);
        EXPECT_EQ(LocalSave::GetInt("Gold", -1), 50);
    }
}

}  // namespace
}  // namespace scour

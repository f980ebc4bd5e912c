// The real executable with the real assets: the title's shop button opens the shop, a locked look is
// unlocked from its detail panel with the gold the store holds, and choosing it is kept in the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Trace.h"

namespace {

using nlohmann::json;
using testing_support::ReadTrace;
using testing_support::RunScour;

TEST(Shop, TheTitlesShopButtonOpensTheShopWhereGoldUnlocksALookAndATapWearsIt) {
    testing_support::TempFolder dir;
    const auto data = dir / "data";
    auto set = RunScour({"--data-dir", data.string(), "prefs", "set", "Gold", "int", "250"});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    // The second entry of the first row ("Lemon", 200 gold) has its centre at (360, 990), y up.
    const auto script = dir.Write("shop.txt",
                                  "wait-state Main\nclick-ui btnShop\nwait 30\n"
                                  "click 360 990\nwait 5\nclick-ui btnUnlock\nwait 5\n"
                                  "click 360 990\nwait 5\nclick-ui btnClose\nwait 30\nquit\n");
    const auto trace = dir / "trace.jsonl";
    auto r = RunScour({"--headless", "--log-format", "plain", "--data-dir", data.string(), "--assets",
                       (std::filesystem::path(SCOUR_SOURCE_DIR) / "assets").string(), "--input",
                       script.string(), "--trace", trace.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const auto& l : r.ErrLines()) EXPECT_NE(l.rfind("error:", 0), 0u) << l;

    std::vector<std::string> seen;  // windows and the shop's messages, in order
    for (const json& e : ReadTrace(trace)) {
        if (e["event"] == "window" && e["name"] == "ShopWindow")
            seen.push_back("ShopWindow " + e["action"].get<std::string>());
        if (e["event"] == "send" && (e["type"] == "TryUnLockItem" || e["type"] == "UseItemChange"))
            seen.push_back(e["type"].get<std::string>() + e["payload"].dump());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"ShopWindow open", "TryUnLockItem[1]", "UseItemChange[1]",
                                              "ShopWindow close"}));
    for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
             {"UseItemID", "1\n"}, {"UnLockItemId1", "1\n"}, {"UnLockItemId0", "1\n"}, {"Gold", "250\n"}}) {
        auto p = RunScour({"--data-dir", data.string(), "prefs", "get", key});
        EXPECT_EQ(p.exitCode, 0) << key << ": " << p.err;
        EXPECT_EQ(p.out, value) << key;
    }
}

}  // namespace

namespace {

TEST(Shop, TheReadmesShopScriptOpensTheShop) {
    testing_support::TempFolder dir;
    const auto trace = dir / "trace.jsonl";
    auto r = RunScour({"--headless", "--log-format", "plain", "--data-dir", (dir / "data").string(),
                       "--assets", (std::filesystem::path(SCOUR_SOURCE_DIR) / "assets").string(), "--input",
                       std::string(SCOUR_SOURCE_DIR) + "/docs/examples/shop.txt", "--trace", trace.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    bool open = false;
    for (const json& e : ReadTrace(trace))
        open = open || (e["event"] == "window" && e["name"] == "ShopWindow" && e["action"] == "open");
    EXPECT_TRUE(open) << r.err;
}

}  // namespace

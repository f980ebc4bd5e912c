/*
 * Checks the typed get and set calls of LocalSave and what they leave in the default preference
 * store underneath. The fixture points the data folder at a temporary one before the store is
 * first used, so the values land in that folder's prefs.sqlite3. Truth values are kept as ints,
 * and enumeration keys become their member names through EnumInfo, so a value written under one
 * form of key can be read under the other.
 */
#include "game/resources/LocalSave.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/platform/Paths.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempFolder.h"

namespace scour {

// The numbers have a gap: BestScore is 3 but third in the member list, at index 2, so a name
// lookup cannot use the number as an index.
enum class Counter { Nothing = 0, SignInDay = 1, BestScore = 3 };

// Stays outside the unnamed namespace, because an explicit specialization has to be declared in a
// namespace that encloses its template.
template <>
struct EnumInfo<Counter> {
    static constexpr std::string_view name = "Counter";
    static constexpr std::pair<Counter, std::string_view> members[] = {
        {Counter::Nothing, "Nothing"}, {Counter::SignInDay, "SignInDay"}, {Counter::BestScore, "BestScore"}};
};

namespace {

// Every test has a runtime of its own, so the default store opens in this test's folder.
class LocalSaveTest : public testing::Test {
  protected:
    // tmp is fully constructed before this body runs, although it is declared further down.
    LocalSaveTest() { engine::Paths::SetDataDir(tmp.Path()); }
    engine::PreferenceStore& Store() { return engine::PreferenceStore::Default(); }
    testing_support::TempFolder tmp;
};

TEST_F(LocalSaveTest, TruthValues) {
    struct Case {
        const char* name;
        std::function<void()> before;  // what the store holds under "k"
        bool defaultValue;
        bool expected;
        std::optional<int32_t> storedAfter;  // the int under "k" afterwards; nothing: still absent
    };
    // Of the stored ints, 1 alone reads as true; 2 and -1 give false even when the default is
    // true. The default applies when the key is absent or holds another type.
    const Case cases[] = {
        {"absent, default true", [] {}, true, true, std::nullopt},
        {"absent, default false", [] {}, false, false, std::nullopt},
        {"stored true", [] { LocalSave::SetBool("k", true); }, false, true, 1},
        {"stored false", [] { LocalSave::SetBool("k", false); }, true, false, 0},
        {"int 1", [] { LocalSave::SetInt("k", 1); }, false, true, 1},
        {"int 2 is not true", [] { LocalSave::SetInt("k", 2); }, true, false, 2},
        {"int -1 is not true", [] { LocalSave::SetInt("k", -1); }, true, false, -1},
        {"a float is no int: the default", [] { LocalSave::SetFloat("k", 1.f); }, true, true, std::nullopt},
        {"a string is no int: the default", [] { LocalSave::SetString("k", "1"); }, false, false,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture and the key "k", so each has to start from an empty store.
        LocalSave::DeleteAll();
        c.before();
        bool had = LocalSave::HasKey("k");
        EXPECT_EQ(LocalSave::GetBool("k", c.defaultValue), c.expected);
        EXPECT_EQ(LocalSave::HasKey("k"), had) << "GetBool must not create or remove the key";
        auto entry = Store().Find("k");
        if (c.storedAfter) {
            ASSERT_TRUE(entry.has_value());
            EXPECT_EQ(entry->Type(), engine::PrefType::Int) << "truth values are ints";
            EXPECT_EQ(entry->ValueText(), std::to_string(*c.storedAfter));
        } else if (entry) {
            // The float or string is still there with its own type: reading it as a truth value
            // converts nothing.
            EXPECT_NE(entry->Type(), engine::PrefType::Int);
        }
    }
}

TEST_F(LocalSaveTest, SetBoolTrueReadsAsTheInt1) {
    LocalSave::SetBool("OpenMusic", true);
    EXPECT_EQ(LocalSave::GetInt("OpenMusic", 0), 1);
    LocalSave::SetBool("OpenMusic", false);
    // The default of 7 shows that the 0 comes from the store.
    EXPECT_EQ(LocalSave::GetInt("OpenMusic", 7), 0);
}

TEST_F(LocalSaveTest, EnumerationKeysAreMemberNamesSharedWithPlainKeys) {
    LocalSave::SetInt(Counter::BestScore, 120);
    EXPECT_EQ(LocalSave::GetInt("BestScore", 0), 120);
    EXPECT_TRUE(Store().HasKey("BestScore"));
    EXPECT_FALSE(Store().HasKey("3")) << "the key is the member's name, not its number";

    LocalSave::SetInt("SignInDay", 4);
    EXPECT_EQ(LocalSave::GetInt(Counter::SignInDay, 0), 4);
    // Nothing was stored under this member, so the default comes back, and the read leaves no key
    // behind.
    EXPECT_EQ(LocalSave::GetInt(Counter::Nothing, 9), 9);
    EXPECT_FALSE(LocalSave::HasKey("Nothing"));
    EXPECT_FALSE(LocalSave::HasKey("nothing")) << "no case change";
}

TEST_F(LocalSaveTest, PlainValuesAndDeleteAll) {
    LocalSave::SetInt("Gold", 250);
    LocalSave::SetFloat("volume", 0.3f);
    LocalSave::SetString("LastSignedTime", "12/18/2026 9:46:05 AM");
    EXPECT_EQ(LocalSave::GetInt("Gold", 0), 250);
    // Exact comparison on purpose: a float has to survive the store without rounding.
    EXPECT_EQ(LocalSave::GetFloat("volume", 1.f), 0.3f);
    EXPECT_EQ(LocalSave::GetString("LastSignedTime", ""), "12/18/2026 9:46:05 AM");
    EXPECT_EQ(LocalSave::GetInt("UseItemID", -5), -5);
    EXPECT_FALSE(LocalSave::HasKey("UseItemID"));

    LocalSave::DeleteAll();
    EXPECT_FALSE(LocalSave::HasKey("Gold"));
    EXPECT_EQ(LocalSave::GetString("LastSignedTime", "none"), "none");
}

TEST_F(LocalSaveTest, WritesLandInTheDataFolder) {
    LocalSave::SetInt("Gold", 9);
    EXPECT_EQ(Store().File(), tmp.Path() / "prefs.sqlite3");
    EXPECT_FALSE(Store().InMemory());
    // A second store opened on the same file while the default one is still open, so the value is
    // visible without a flush or close.
    engine::PreferenceStore other(tmp.Path() / "prefs.sqlite3");
    EXPECT_EQ(other.GetInt("Gold", 0), 9) << "each write reaches the file at once";
}

}  // namespace
}  // namespace scour

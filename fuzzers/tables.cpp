// Fuzz target: a design table's text through the text stage, then the typed stage into the shop,
// sign-in and task records and a record that reads every column with every getter.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "fuzzers/FuzzCheck.h"
#include "fuzzers/QuietRuntime.h"
#include "game/tables/D2TableMgr.h"
#include "game/tables/RefLook.h"
#include "game/tables/RefReward.h"
#include "game/tables/RefShop.h"
#include "game/tables/RefSign.h"
#include "game/tables/RefTask.h"
#include "game/tables/TaskType.h"

namespace {

using namespace scour;

// Reads every column of its row as every kind of value.
struct RefFuzz : RefBase {
    static constexpr std::string_view className = "RefFuzz";
    std::string GetFirstKeyName() const override { return "Key"; }
    std::string_view ClassName() const override { return className; }
    void LoadByLine(const RowMap& _value, int32_t _line) override {
        RefBase::LoadByLine(_value, _line);
        // The first few columns only: a record reads a handful of fields, not thousands.
        const auto& names = _value.Names();
        for (size_t i = 0; i < names.size() && i < 8; ++i) {
            const std::string& name = names[i];
            sum += GetInt(name);
            sum += static_cast<int64_t>(GetFloat(name) != 0.0f);
            sum += GetBool(name);
            sum += static_cast<int64_t>(GetString(name).size());
            sum += static_cast<int64_t>(GetEnum<TaskType>(name));
            sum += static_cast<int64_t>(GetList<int32_t>(name).size());
            sum += static_cast<int64_t>(GetList<float>(name).size());
            sum += static_cast<int64_t>(GetList<std::string>(name).size());
            sum += static_cast<int64_t>(GetList<int64_t>(name).size());
            sum += static_cast<int64_t>(GetList<bool>(name).size());
            sum += static_cast<int64_t>(GetList<TaskType>(_value.Values().front(), ',').size());
        }
    }
    int64_t sum = 0;
};

void CheckTable(const TableMap& table) {
    for (size_t i = 0; i < table.Size(); ++i) {
        const auto& [key, row] = table.At(i);
        FUZZ_CHECK(table.Find(key) == &row);  // keys are unique and found where they are
        FUZZ_CHECK(row.Names().size() == row.Values().size());
        FUZZ_CHECK(row.Names() == table.At(0).second.Names());  // one header for every row
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartQuietRuntime();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    TableMap table = D2TableMgr::LoadTableByText("fuzz", text, 2, 3);
    CheckTable(table);
    std::map<int32_t, RefShop> shop;
    std::map<int32_t, RefSign> sign;
    std::map<int32_t, RefTask> task;
    std::map<int32_t, RefReward> reward;
    std::map<int32_t, RefLook> look;
    std::map<std::string, RefFuzz> byText;
    std::map<TaskType, RefFuzz> byEnum;
    D2TableMgr::LoadByTable<int32_t, RefShop>(shop, table);
    D2TableMgr::LoadByTable<int32_t, RefSign>(sign, table);
    D2TableMgr::LoadByTable<int32_t, RefTask>(task, table);
    D2TableMgr::LoadByTable<int32_t, RefReward>(reward, table);
    D2TableMgr::LoadByTable<int32_t, RefLook>(look, table);
    D2TableMgr::LoadByTable<std::string, RefFuzz>(byText, table);
    D2TableMgr::LoadByTable<TaskType, RefFuzz>(byEnum, table);
    FUZZ_CHECK(shop.size() <= table.Size() && sign.size() <= table.Size() && task.size() <= table.Size() &&
               reward.size() <= table.Size() && look.size() <= table.Size());

    // Other header and content lines: the first byte picks them.
    if (size > 0) {
        const int32_t fieldLine = data[0] % 5;
        const int32_t contentLine = (data[0] / 5) % 5;
        CheckTable(D2TableMgr::LoadTableByText("fuzz", text.substr(1), fieldLine, contentLine));
    }
    return 0;
}

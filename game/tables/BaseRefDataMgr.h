#pragma once
// The reusable table registry: fetches a record class's table text ("refdata/" + its short name),
// runs both parser stages and leaves the records in the given map.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/base/StateSlots.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"
#include "game/resources/LocalAssetMgr.h"
#include "game/tables/D2TableMgr.h"
#include "game/tables/RefBase.h"

namespace scour {

template <class T>
class BaseRefDataMgr : public Singleton<T> {
  public:
    // Table loads started and not yet finished in this runtime.
    static inline engine::RuntimeLocal<int32_t> pendings;

    // Loads V's table into _table (normally *V::cacheMap). The asset loader calls back within the
    // call, so the table is complete when this returns.
    template <class K, class V>
    static void LoadGeneric(std::map<K, V>& _table) {
        ++*pendings;
        const std::string name = D2TableMgr::ShortName(V::className);
        engine::Log::Info(fmt::format("LoadTable:<{0}> start ...", name));
        LoadAndCount<K, V>(_table, name);
    }

    // The same load as a routine that ends once no load of this registry is pending.
    template <class K, class V>
    static engine::Routine Co_LoadGeneric(std::map<K, V>& _table) {
        ++*pendings;
        LoadAndCount<K, V>(_table, D2TableMgr::ShortName(V::className));
        while (*pendings > 0) co_await engine::WaitForFrame{};
    }

    // Text to a value of V, with the same rules and error line as the records' own conversion.
    template <CellValue V>
    static std::optional<V> ParseValue(std::string_view _value) {
        return RefBase::ParseValue<V>(_value);
    }

  private:
    template <class K, class V>
    static void LoadAndCount(std::map<K, V>& _table, const std::string& name) {
        LocalAssetMgr::Instance().Load_RefData(name, [&_table](const engine::TextAsset* asset) {
            TableMap table = D2TableMgr::LoadTable(asset, 2, 3);
            if (D2TableMgr::LoadByTable<K, V>(_table, table)) --*pendings;
        });
    }
};

}  // namespace scour

#pragma once
// The design tables the game ships, assets/refdata/<name>.txt, for tests that check their content.
#include <fstream>
#include <sstream>
#include <string>

#include "game/tables/D2TableMgr.h"

namespace scour::test {

inline std::string ShippedTableText(const std::string& name) {
    std::ifstream in(std::string(SCOUR_SOURCE_DIR) + "/assets/refdata/" + name + ".txt", std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The shipped table of record class V (RefShop: shop.txt) loaded into *V::cacheMap, emptied first.
template <class V>
void LoadShippedTable() {
    const std::string name = D2TableMgr::ShortName(V::className);
    V::cacheMap->clear();
    D2TableMgr::LoadByTable<int32_t, V>(*V::cacheMap,
                                        D2TableMgr::LoadTableByText(name, ShippedTableText(name), 2, 3));
}

}  // namespace scour::test

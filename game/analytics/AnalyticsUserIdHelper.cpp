/*
 * Makes random UUID texts and keeps one in the default preference store as the user id. GetUserId
 * makes an id when the stored one is missing or unusable, and otherwise returns what is stored.
 */
#include "game/analytics/AnalyticsUserIdHelper.h"

#include <array>
#include <cstdint>
#include <random>

#include "engine/prefs/PreferenceStore.h"
#include "game/analytics/AnalyticsStorageHelper.h"

namespace scour {

std::string AnalyticsUserIdHelper::NewUuid() {
    std::random_device rd;
    std::array<uint8_t, 16> b{};
    for (size_t i = 0; i < b.size(); i += 4) {
        const uint32_t r = rd();
        for (size_t k = 0; k < 4; ++k) b[i + k] = static_cast<uint8_t>(r >> (8 * k));
    }
    // The masks keep the random low bits and fix the high ones: 0xB7 becomes 0x47 here, and 0xE5
    // becomes 0xA5 in byte 8.
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // the RFC 4122 variant
    static constexpr char hex[] = "0123456789abcdef";
    std::string s;
    s.reserve(36);
    for (size_t i = 0; i < b.size(); ++i) {
        // Dashes before these bytes give groups of 8-4-4-4-12 digits, 36 characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        s += hex[b[i] >> 4];
        s += hex[b[i] & 0x0F];
    }
    return s;
}

std::string AnalyticsUserIdHelper::GetUserId() {
    auto& store = engine::PreferenceStore::Default();
    if (!store.HasKey(KEY)) store.SetString(KEY, NewUuid());
    std::string id = AnalyticsStorageHelper::ReadString(store, KEY);
    if (id.empty()) {
        // Another type or an empty text under the key: a fresh id takes its place.
        id = NewUuid();
        store.SetString(KEY, id);
    }
    return id;
}

}  // namespace scour

#pragma once
// A stable per-install user id for the analytics events: a random version 4 UUID in its 36-character
// lower-case text form, made on first use and kept in the preference store. Never written to the log.
#include <string>

namespace scour {

class AnalyticsUserIdHelper {
  public:
    static constexpr const char* KEY = "Zeph_ANALYTICS_USER_IDENTIFIER";

    static std::string GetUserId();
    // A new random version 4 UUID ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", y one of 8, 9, a, b).
    static std::string NewUuid();
};

}  // namespace scour

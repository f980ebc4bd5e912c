/*
 * Works out a day's claim state from SignMgr's count and day interval, so both must be current
 * before Refresh runs.
 */
#include "game/meta/SignInfo.h"

#include "game/meta/SignMgr.h"

namespace scour {

SignInfo::SignInfo(const RefSign& _refSign) : refSign(_refSign) {
    Refresh();
}

void SignInfo::Refresh() {
    const SignMgr& mgr = SignMgr::Instance();
    const int32_t d = refSign.Day;
    const int32_t s = mgr.SignDay();
    // With 3 days signed, day 3 is Signed, day 4 is CanSign if dayInterval is at least 1, and day
    // 5 is SignLock.
    if (d <= s)
        signState = SignState::Signed;
    else if (d == s + 1)
        signState = mgr.dayInterval >= 1 ? SignState::CanSign : SignState::SignLock;
    else
        signState = SignState::SignLock;
}

}  // namespace scour

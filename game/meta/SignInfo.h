#pragma once
// One day of the sign-in table and whether it is claimed, claimable now or not yet.
#include "game/meta/SignState.h"
#include "game/tables/RefSign.h"

namespace scour {

class SignInfo {
  public:
    explicit SignInfo(const RefSign& _refSign);

    // Days up to the number signed are Signed; the next one is CanSign once a calendar day has passed
    // since the last claim; the rest are SignLock.
    void Refresh();

    RefSign refSign;
    SignState signState = SignState::SignLock;
};

}  // namespace scour

// Euler angles are degrees applied Z, then X, then Y (q = qY * qX * qZ).
#include <gtest/gtest.h>

#include "engine/math/Math.h"

using namespace engine;

namespace {

void ExpectVec(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(Euler, SingleAxisTurnsMoveTheAxesAsContentExpects) {
    ExpectVec(EulerToQuat({90, 0, 0}) * Vec3(0, 0, 1), {0, -1, 0});  // looking down
    ExpectVec(EulerToQuat({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});   // turning right
    ExpectVec(EulerToQuat({0, 0, 90}) * Vec3(1, 0, 0), {0, 1, 0});   // rolling left
}

TEST(Euler, ZIsAppliedFirstThenXThenY) {
    // Z 90 takes x to y; X 90 then takes y to z; Y 90 takes z to x.
    ExpectVec(EulerToQuat({90, 90, 90}) * Vec3(1, 0, 0), {1, 0, 0});
    // The other order would give another result.
    const Quat zyx = glm::angleAxis(90 * DEG2RAD, Vec3(0, 0, 1)) *
                     glm::angleAxis(90 * DEG2RAD, Vec3(1, 0, 0)) *
                     glm::angleAxis(90 * DEG2RAD, Vec3(0, 1, 0));
    const Vec3 other = zyx * Vec3(1, 0, 0);
    EXPECT_GT(glm::length(other - Vec3(1, 0, 0)), 0.5f);
}

TEST(Euler, AnglesRoundTrip) {
    for (Vec3 e : {Vec3(30, 45, 60), Vec3(350, 10, 200), Vec3(0, 270, 0), Vec3(80, 120, 5)}) {
        const Vec3 back = QuatToEuler(EulerToQuat(e));
        // Compare the rotations: several angle triples can name the same one.
        const Quat a = EulerToQuat(e), b = EulerToQuat(back);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5) << e.x << " " << e.y << " " << e.z;
        EXPECT_GE(back.x, 0);
        EXPECT_LT(back.y, 360);
    }
    ExpectVec(QuatToEuler(EulerToQuat({30, 45, 60})), {30, 45, 60});
}

}  // namespace

// A stain's wet look is a function of its water: the dry colour at none, the wet shade at full, lighter
// step by step as it dries; drying stops at damp and wetting at full.
#include "game/gameplay/StainWet.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/TestWorld.h"

namespace scour {
namespace {

using engine::Color;

TEST(StainWetTest, TheShadeFollowsTheWaterAndKeepsTheAlpha) {
    const Color dry{0.8f, 0.2f, 0.1f, 0.55f};
    EXPECT_EQ(StainWet::Tint(dry, 0.0f), dry);
    const Color full = StainWet::Tint(dry, 1.0f);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(full[i], dry[i] * StainWet::WET_SHADE[i]) << i;
    EXPECT_EQ(full.a, dry.a);
    EXPECT_EQ(StainWet::Tint(dry, 3.0f), full) << "more than full is full";
    EXPECT_EQ(StainWet::Tint(dry, -1.0f), dry);
    // Drier is lighter in every channel, and never lighter than dry.
    Color wetter = full;
    for (float water : {0.9f, 0.6f, 0.3f, 0.1f, 0.0f}) {
        const Color c = StainWet::Tint(dry, water);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GT(c[i], wetter[i]) << water << " channel " << i;
            EXPECT_LE(c[i], dry[i]);
        }
        wetter = c;
    }
}

TEST(StainWetTest, DryingLightensTheStainDownToDampAndWettingStopsAtFull) {
    test::TestWorld world;
    engine::GameObject* go = engine::GameObject::Create("Wall");
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->GetMaterial().color = {0.6f, 0.3f, 0.3f, 0.58f};
    const Color dry = renderer->GetMaterial().color;
    auto* wet = go->AddComponent<StainWet>();
    EXPECT_EQ(wet->Water(), 0.0f);
    wet->Dry(10.0f);
    EXPECT_EQ(wet->Water(), 0.0f) << "a dry stain stays dry";
    wet->Wet(0.7f);
    wet->Wet(0.7f);
    EXPECT_EQ(wet->Water(), 1.0f);
    EXPECT_EQ(renderer->GetMaterial().color, StainWet::Tint(dry, 1.0f)) << "shaded at once";
    wet->Wet(-1.0f);
    EXPECT_EQ(wet->Water(), 1.0f);

    // (seconds dried, water after) in turn.
    const std::pair<float, float> steps[] = {{StainWet::DRY_SECONDS * 0.25f, 0.75f},
                                             {StainWet::DRY_SECONDS * 0.25f, 0.5f},
                                             {0.0f, 0.5f},
                                             {-5.0f, 0.5f},
                                             {StainWet::DRY_SECONDS, StainWet::DAMP}};
    for (auto [seconds, after] : steps) {
        wet->Dry(seconds);
        EXPECT_NEAR(wet->Water(), after, 1e-5f) << seconds;
    }
    wet->Wet(0.1f);
    EXPECT_NEAR(wet->Water(), StainWet::DAMP + 0.1f, 1e-5f);
}

}  // namespace
}  // namespace scour

// TextureWiper: the brush erases a 100-pixel disc, counts what it changed per stain, finishes a stain
// strictly past its threshold, clips at the borders, and puts every wiped texture back.
#include "game/gameplay/TextureWiper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/JsonFile.h"
#include "engine/log/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ObjectBuilder.h"
#include "game/gameplay/Stain.h"
#include "tests/support/ReferenceWipe.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace scour {
namespace {

std::unique_ptr<Texture2D> Opaque(int w, int h) {
    // Widening w first makes the whole product size_t arithmetic, so the byte count cannot
    // overflow int.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t k = 0; k < rgba.size(); k += 4) {
        rgba[k] = 150;
        rgba[k + 1] = 20;
        rgba[k + 2] = 25;
        rgba[k + 3] = 255;
    }
    return std::make_unique<Texture2D>("stain", w, h, std::move(rgba));
}

// Varied pixels, about one in four already (0, 0, 0, 0), others with some zero channels.
std::unique_ptr<Texture2D> Mottled(int w, int h, uint32_t seed) {
    // The vector starts zero-filled, and the loop relies on that: a pixel it skips stays (0, 0, 0,
    // 0).
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    uint32_t s = seed;
    for (size_t k = 0; k < rgba.size(); k += 4) {
        // Unsigned arithmetic wraps modulo 2^32, so a seed gives the same pixels on each call. The
        // comparison with the reference wipe needs this to build two equal sets.
        s = s * 1664525u + 1013904223u;
        // The top two bits are both zero for about a quarter of the values. Such pixels are
        // already erased, so a wipe over them must not count them.
        if ((s >> 30) == 0) continue;
        rgba[k] = static_cast<uint8_t>(s >> 8);
        rgba[k + 1] = static_cast<uint8_t>(s >> 16) & 0x0f;
        rgba[k + 2] = 0;
        rgba[k + 3] = static_cast<uint8_t>(s >> 24) & 0x03;  // 0 sometimes: only a full zero is erased
    }
    return std::make_unique<Texture2D>("mottled", w, h, std::move(rgba));
}

// The shares the rooms give these stains; any other name has no Stain component.
std::optional<float> ShareOf(const std::string& name) {
    if (name == "People") return 0.24f;
    if (name == "Wall") return 0.5f;
    if (name == "Foot1") return 0.7f;
    return std::nullopt;
}

// Puts a named object with the texture on its renderer into the current world, so a TestWorld must
// exist first. The material holds the caller's pointer, not a copy: two stains given one texture
// share its pixels, and the test sees each wipe through its own pointer.
Transform& Stain(const std::string& name, Texture2D* texture) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<MeshRenderer>()->GetMaterial().SetMainTexture(texture);
    // Inside this unnamed namespace the plain name Stain finds this function, so the component
    // type needs its qualified name. For a name without a share no component is added, which
    // leaves the wiper to its default threshold.
    if (const std::optional<float> share = ShareOf(name)) go->AddComponent<scour::Stain>()->percent = *share;
    return go->GetTransform();
}

// Takes a copy of the pixels, so a later wipe of the texture leaves the snapshot as it was.
std::vector<uint8_t> Bytes(const Texture2D& t) {
    return std::vector<uint8_t>(t.Data(), t.Data() + t.ByteSize());
}

// Compares four bytes at a time, so a pixel counts once however many of its channels changed. The
// snapshot must come from a texture of the same size.
int DifferingPixels(const Texture2D& t, const std::vector<uint8_t>& before) {
    int n = 0;
    for (size_t k = 0; k < before.size(); k += 4) n += std::memcmp(t.Data() + k, before.data() + k, 4) != 0;
    return n;
}

// The brush square's first pixel for a coordinate: floor(t × extent − 50).
int Origin(float t, int extent) {
    // Floor and a plain cast differ below zero, where brushes near the low borders start. For t =
    // 0.02 and extent 48 the value is -49.04: floor gives -50, a cast alone would give -49 and
    // shift the disc by a pixel.
    return static_cast<int>(std::floor(t * static_cast<float>(extent) - 50.0f));
}

// Takes offsets from the square's first pixel. The centre is at 50, not 49.5, so the disc reaches
// offset 0 but would need offset 100 on the other side, which the square cuts off. A full circle
// of radius 50 holds 7845 grid points; without (100, 50) and (50, 100) it is the 7843 the tests
// expect.
bool InDisc(int i, int j) {
    return i >= 0 && i < 100 && j >= 0 && j < 100 && (i - 50) * (i - 50) + (j - 50) * (j - 50) <= 2500;
}

// The brush starts at 0.5 × 256 − 50 = 78 on both axes and ends at 177, so no border clips it and
// the full 7843 pixels change. That is 7843 / 65536 = 0.1197 of the picture, below the 0.24 share
// of People.
TEST(TextureWiperTest, ABrushInTheMiddleErasesTheDiscAndPublishesOnlyItsSquare) {
    test::TestWorld world;
    auto tex = Opaque(256, 256);
    Transform& stain = Stain("People", tex.get());
    TextureWiper wiper;
    const std::vector<uint8_t> before = Bytes(*tex);
    // Takes whatever region is pending from building the texture, so that the one taken after the
    // wipe describes the wipe alone.
    tex->TakeDirtyRegion();

    const WipeResult r = wiper.Wipe(stain, Vec2(0.5f, 0.5f));
    EXPECT_TRUE(r.wiped);
    EXPECT_EQ(r.changedTotal, 7843);
    EXPECT_EQ(wiper.ChangedCount(stain), 7843);
    EXPECT_EQ(DifferingPixels(*tex, before), 7843);
    EXPECT_NEAR(r.fraction, 0.1197f, 0.00005f);
    EXPECT_FALSE(r.finished);
    // Checks both directions: a pixel inside the disc must be fully zero, and one outside must not
    // be. Opaque pixels start with no zero channel, so a zero can only come from the brush.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(tex->GetPixel(x, y) == Color(0), InDisc(x - 78, y - 78)) << x << "," << y;
    EXPECT_EQ(tex->TakeDirtyRegion(), (TextureDirtyRegion{false, {78, 78, 100, 100}}));

    const uint64_t version = tex->Version();
    const WipeResult again = wiper.Wipe(stain, Vec2(0.5f, 0.5f));
    EXPECT_EQ(again.changedTotal, 7843) << "rubbing the same place changes nothing more";
    EXPECT_EQ(DifferingPixels(*tex, before), 7843);
    EXPECT_EQ(tex->Version(), version) << "nothing changed, nothing is published";
}

// A picture of `side` × `side` whose pixels all have alpha `outer`, but for a centred opaque square of
// `inner` pixels a side (none when 0).
std::unique_ptr<Texture2D> Framed(int side, int inner, uint8_t outer) {
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4);
    // With inner = 0 the range from lo to lo + inner is empty, so no pixel gets the opaque square.
    // With side 256 and inner 40 it covers 108 to 147, well inside a centred brush.
    const int lo = (side - inner) / 2;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            uint8_t* p = rgba.data() + (static_cast<size_t>(y) * side + x) * 4;
            const bool in = x >= lo && x < lo + inner && y >= lo && y < lo + inner;
            // Red follows the outer alpha so that an outer value of 0 leaves those pixels at (0,
            // 0, 0, 0), which is what nothing to wipe means here.
            p[0] = outer ? 120 : 0;
            p[3] = in ? 255 : outer;
        }
    return std::make_unique<Texture2D>("framed", side, side, std::move(rgba));
}

// The share divides by the non-transparent pixels, unlike a wipe's fraction, which divides by the
// whole texture. The 40 px square therefore gives 1600 / 1600 = 1, and an empty picture must give
// 0 although it has nothing to divide by.
TEST(TextureWiperTest, AStrokeShareIsTheMostOfTheNonTransparentPixelsOnePressChanges) {
    struct Case {
        const char* what;
        int side, inner;
        uint8_t outer;
        float share;
    } cases[] = {
        {"64 x 64: a press in the middle covers it all", 64, 0, 255, 1.0f},
        {"128 x 128 opaque", 128, 0, 255, 7843.0f / 16384.0f},
        {"256 x 256 opaque", 256, 0, 255, 7843.0f / 65536.0f},
        {"256 x 256 of alpha 1/255: unseen pixels count", 256, 0, 1, 7843.0f / 65536.0f},
        {"a 40 px square on nothing: one press takes it all", 256, 40, 0, 1.0f},
        {"nothing to wipe", 64, 0, 0, 0.0f},
    };
    for (const Case& c : cases) {
        auto tex = Framed(c.side, c.inner, c.outer);
        EXPECT_NEAR(TextureWiper::StrokeShare(*tex), c.share, 1e-4f) << c.what;
    }
}

TEST(TextureWiperTest, APixelOfAlphaOneIsChangedAndCounted) {
    test::TestWorld world;
    auto tex = Framed(256, 0, 1);
    Transform& stain = Stain("People", tex.get());
    TextureWiper wiper;
    const std::vector<uint8_t> before = Bytes(*tex);
    const WipeResult r = wiper.Wipe(stain, Vec2(0.5f, 0.5f));
    EXPECT_EQ(r.changedTotal, 7843);
    EXPECT_EQ(DifferingPixels(*tex, before), 7843);
}

// The three brushes start at 14 or 142 on each axis and are 100 wide, so they never overlap and
// each adds 7843. Two make 15686 / 65536 = 0.2393, just short of 0.24; the third makes 23529 /
// 65536 = 0.359 and finishes the stain.
TEST(TextureWiperTest, APeopleStainNeedsAThirdFreshPlace) {
    test::TestWorld world;
    auto tex = Opaque(256, 256);
    Transform& stain = Stain("People", tex.get());
    TextureWiper wiper;
    EXPECT_FALSE(wiper.Wipe(stain, Vec2(0.25f, 0.25f)).finished);
    const WipeResult two = wiper.Wipe(stain, Vec2(0.75f, 0.75f));
    EXPECT_EQ(two.changedTotal, 2 * 7843);
    EXPECT_NEAR(two.fraction, 0.2393f, 0.00005f);
    EXPECT_FALSE(two.finished);
    EXPECT_TRUE(wiper.Wipe(stain, Vec2(0.25f, 0.75f)).finished);
}

TEST(TextureWiperTest, TheThresholdIsTheStainComponentsShareWhateverTheName) {
    test::TestWorld world;
    // As a room file gives it, and without the component.
    const std::pair<const char*, float> cases[] = {
        {R"({"name": "Rug", "components": [{"type": "Stain", "percent": 0.24}]})", 0.24f},
        {R"({"name": "People", "components": [{"type": "Stain", "percent": 0.85}]})", 0.85f},
        {R"({"name": "Floor1", "components": [{"type": "Stain"}]})", 0.7f},
        {R"({"name": "People", "components": []})", 0.7f},
    };
    // The rows separate name from share: a People object takes 0.85 from its component, and falls
    // to the 0.7 default without one. A component that leaves out percent gives 0.7 as well.
    for (const auto& [text, want] : cases) {
        std::string error;
        auto j = engine::JsonFile::Parse(text, "stain.json", error);
        ASSERT_TRUE(j) << error;
        GameObject* go = engine::ObjectBuilder::BuildTemplate(*j, "stain.json");
        ASSERT_TRUE(go);
        EXPECT_EQ(TextureWiper::Threshold(*go), want) << text;
    }
}

// A 100 × 100 texture, transparent but for the first `opaque` pixels of the disc that a brush in its
// middle covers: one wipe there changes exactly `opaque` pixels.
std::unique_ptr<Texture2D> WithDiscPixels(int opaque) {
    auto tex = std::make_unique<Texture2D>("stain", 100, 100);
    // Both loops stop once the requested number is placed. The disc has 7843 pixels, so a larger
    // request would silently place fewer; the callers ask for at most 7001.
    for (int j = 0; j < 100 && opaque > 0; ++j)
        for (int i = 0; i < 100 && opaque > 0; ++i)
            if (InDisc(i, j)) {
                tex->SetPixel(i, j, Color(0.2f, 0.1f, 0.1f, 1.0f));
                --opaque;
            }
    return tex;
}

// On 100 × 100 pixels the wipe's fraction has 10000 as its divisor, transparent pixels included.
// Wall thus stands at exactly 5000 / 10000 = 0.5 and must stay unfinished, while 5001 finishes it.
// Rug has no component and checks the 0.7 default.
TEST(TextureWiperTest, AShareEqualToTheThresholdDoesNotFinish) {
    test::TestWorld world;
    const std::pair<const char*, int> cases[] = {
        {"Wall", 5000}, {"People", 2400}, {"Foot1", 7000}, {"Rug", 7000}};
    for (const auto& [name, atThreshold] : cases) {
        for (int extra : {0, 1}) {
            auto tex = WithDiscPixels(atThreshold + extra);
            Transform& stain = Stain(name, tex.get());
            // A new wiper for each count starts from no changed pixels, so the total is this one
            // wipe's work.
            TextureWiper wiper;
            const WipeResult r = wiper.Wipe(stain, Vec2(0.5f, 0.5f));
            EXPECT_EQ(r.changedTotal, atThreshold + extra) << name;
            if (extra == 0) {
                // Exact equality holds because both integers fit a float exactly and the division
                // rounds to the nearest float, the same value the literal share has. Without it
                // the unfinished check could pass merely by rounding below the threshold.
                EXPECT_EQ(r.fraction, TextureWiper::Threshold(stain.GetGameObject())) << name;
            }
            EXPECT_EQ(r.finished, extra == 1) << name << " with " << r.changedTotal;
        }
    }
}

TEST(TextureWiperTest, AtTheBordersOnlyThePixelsInsideAreChangedAndCounted) {
    test::TestWorld world;
    const Vec2 places[] = {{0, 0},       {1, 1},        {0, 0.5f}, {0.99f, 0.02f}, {-0.2f, 0.5f},
                           {0.5f, 1.3f}, {1.5f, -0.4f}, {2, 2},    {-1, 0.5f},     {0.5f, 0.5f}};
    for (const Vec2& uv : places) {
        auto tex = Opaque(64, 48);
        const std::vector<uint8_t> before = Bytes(*tex);
        Transform& stain = Stain("Wall", tex.get());
        TextureWiper wiper;
        const WipeResult r = wiper.Wipe(stain, uv);
        // The expected disc is worked out apart from the wiper. At (0, 0) the square starts at
        // -50, so the disc's centre lies on pixel (0, 0) and about a quarter of it lands. At (2,
        // 2) it starts at x = 78, beyond the last column 63, so the expected count is 0.
        const int x0 = Origin(uv.x, 64), y0 = Origin(uv.y, 48);
        int inside = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool covered = InDisc(x - x0, y - y0);
                inside += covered;
                ASSERT_EQ(tex->GetPixel(x, y) == Color(0), covered)
                    << uv.x << "," << uv.y << " at " << x << "," << y;
            }
        EXPECT_EQ(r.changedTotal, inside) << uv.x << "," << uv.y;
        EXPECT_EQ(r.changedTotal, DifferingPixels(*tex, before)) << uv.x << "," << uv.y;
        EXPECT_EQ(r.fraction, static_cast<float>(inside) / (64 * 48));
    }
}

TEST(TextureWiperTest, RestoreAllBringsBackEveryTextureAsItWasBeforeItsFirstWipe) {
    test::TestWorld world;
    auto shared = Mottled(200, 150, 1);
    auto other = Mottled(128, 128, 2);
    auto gone = Mottled(64, 64, 3);
    const std::vector<uint8_t> sharedBefore = Bytes(*shared), otherBefore = Bytes(*other);
    Transform& people = Stain("People", shared.get());
    Transform& foot = Stain("Foot", shared.get());
    Transform& wall = Stain("Wall", other.get());
    Transform& lost = Stain("Floor1", gone.get());
    TextureWiper wiper;
    wiper.Wipe(people, Vec2(0.3f, 0.4f));
    wiper.Wipe(foot, Vec2(0.5f, 0.5f));  // overlaps the first wipe: its saved pixels are not replaced
    wiper.Wipe(people, Vec2(0.9f, 0.1f));
    wiper.Wipe(wall, Vec2(0.0f, 1.0f));
    wiper.Wipe(lost, Vec2(0.5f, 0.5f));
    // Four stains were wiped but People and Foot share a texture, and saving goes by texture, so
    // there are three entries.
    EXPECT_EQ(wiper.DirtyTextures().size(), 3u);
    EXPECT_EQ(wiper.SavedCount(), 3u);
    ASSERT_NE(Bytes(*shared), sharedBefore);
    ASSERT_NE(Bytes(*other), otherBefore);
    const int peopleCount = wiper.ChangedCount(people);
    EXPECT_GT(peopleCount, 0);
    gone.reset();  // a texture that is unloaded meanwhile is skipped

    // Clears the region left by the wipes, so the whole-texture flag checked below must come from
    // the restore.
    shared->TakeDirtyRegion();
    wiper.RestoreAll();
    EXPECT_EQ(Bytes(*shared), sharedBefore);
    EXPECT_EQ(Bytes(*other), otherBefore);
    EXPECT_TRUE(shared->TakeDirtyRegion().whole) << "the restored texture goes up whole";
    EXPECT_EQ(wiper.ChangedCount(people), peopleCount) << "restoring keeps the run's counts";

    wiper.RestoreAll();
    wiper.RestoreAll();
    EXPECT_EQ(Bytes(*shared), sharedBefore) << "restoring again is harmless";
    EXPECT_EQ(Bytes(*other), otherBefore);
}

// The order inside StartRun matters: the saved pixels are the only way back, so dropping them
// first would leave the wiped picture in place, and the next run would save that as its original.
TEST(TextureWiperTest, StartRunRestoresBeforeItForgets) {
    test::TestWorld world;
    auto tex = Mottled(160, 160, 7);
    const std::vector<uint8_t> before = Bytes(*tex);
    Transform& stain = Stain("Wall", tex.get());
    TextureWiper wiper;
    wiper.Wipe(stain, Vec2(0.4f, 0.6f));
    wiper.Wipe(stain, Vec2(0.6f, 0.4f));
    ASSERT_NE(Bytes(*tex), before);

    wiper.StartRun();
    EXPECT_EQ(Bytes(*tex), before);
    EXPECT_TRUE(wiper.DirtyTextures().empty());
    EXPECT_EQ(wiper.SavedCount(), 0u);
    EXPECT_EQ(wiper.ChangedCount(stain), 0);

    // The new run saves the texture afresh and can restore it again.
    const WipeResult r = wiper.Wipe(stain, Vec2(0.4f, 0.6f));
    // The texture equals the snapshot again here, so the number of differing pixels is exactly
    // what this wipe changed. A count carried over from the last run would make the total larger.
    EXPECT_EQ(r.changedTotal, DifferingPixels(*tex, before));
    wiper.StartRun();
    wiper.StartRun();
    EXPECT_EQ(Bytes(*tex), before);
}

TEST(TextureWiperTest, AStainWithoutATextureIsLoggedAndLeavesNothingBehind) {
    test::TestWorld world;
    GameObject* bare = GameObject::Create("Ghost");
    GameObject* plain = GameObject::Create("Smear");
    plain->AddComponent<MeshRenderer>();
    // Covers both ways to lack a texture: an object with no renderer at all, and a renderer whose
    // material was given none.
    for (GameObject* go : {bare, plain}) {
        TextureWiper wiper;
        LogCapture log;
        const WipeResult r = wiper.Wipe(go->GetTransform(), Vec2(0.5f, 0.5f));
        EXPECT_FALSE(r.wiped);
        EXPECT_EQ(r.changedTotal, 0);
        EXPECT_FALSE(r.finished);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Has(LogLevel::Error, "\"" + go->Name() + "\"")) << "the line names the object";
        EXPECT_TRUE(wiper.DirtyTextures().empty());
        EXPECT_EQ(wiper.SavedCount(), 0u);
        EXPECT_EQ(wiper.ChangedCount(go->GetTransform()), 0);
        wiper.RestoreAll();  // nothing to restore, nothing fails
    }
}

// Rubbed every frame, a stain that cannot be wiped is named once, not once a frame; each such stain is
// named, and a new level run of the same objects does not name them again.
TEST(TextureWiperTest, AStainWithoutATextureIsNamedOnceHoweverOftenItIsRubbed) {
    test::TestWorld world;
    GameObject* bare = GameObject::Create("Ghost");
    GameObject* plain = GameObject::Create("Smear");
    plain->AddComponent<MeshRenderer>();
    auto tex = Opaque(200, 200);
    Transform& good = Stain("Wall", tex.get());
    TextureWiper wiper;
    LogCapture log;
    const struct {
        GameObject* stain;
        bool startRun;
        // Errors counted since the capture began, not per step. Step 6 starts a new run and still
        // expects 2, so the record of named stains must outlive StartRun even though the counts
        // and saved pixels do not.
        size_t errorsAfter;
    } steps[] = {
        {bare, false, 1}, {bare, false, 1},  {plain, false, 2},
        {bare, false, 2}, {plain, false, 2}, {&good.GetGameObject(), false, 2},
        {bare, true, 2},  {plain, false, 2},
    };
    for (size_t k = 0; k < std::size(steps); ++k) {
        if (steps[k].startRun) wiper.StartRun();
        for (int frame = 0; frame < 30; ++frame) wiper.Wipe(steps[k].stain->GetTransform(), Vec2(0.5f, 0.5f));
        EXPECT_EQ(log.Count(LogLevel::Error), steps[k].errorsAfter) << "step " << k;
    }
    EXPECT_TRUE(log.Has(LogLevel::Error, "\"Ghost\""));
    EXPECT_TRUE(log.Has(LogLevel::Error, "\"Smear\""));
    EXPECT_TRUE(wiper.Wipe(good, Vec2(0.5f, 0.5f)).wiped) << "a stain with a texture is wiped as before";
    // The new run in step 6 restored this texture and cleared its count, so the wipe just above
    // finds fresh pixels. Without the restore it would change nothing and the count would be 0.
    EXPECT_GT(wiper.ChangedCount(good), 0);
}

TEST(TextureWiperTest, ChangesTheSamePixelsAndCountsAsThePlainMethod) {
    test::TestWorld world;
    // Two identical sets: a texture shared by two stains and one of its own, non-square.
    auto sharedA = Mottled(180, 140, 11), sharedB = Mottled(180, 140, 11);
    auto ownA = Mottled(96, 250, 12), ownB = Mottled(96, 250, 12);
    const std::vector<uint8_t> sharedBefore = Bytes(*sharedA), ownBefore = Bytes(*ownA);
    Transform* wiperStains[] = {&Stain("People", sharedA.get()), &Stain("Foot", sharedA.get()),
                                &Stain("Floor1", ownA.get())};
    // The names match the first set so that each pair has the same threshold; otherwise the
    // finished flags could differ for reasons unrelated to the pixels.
    Transform* referenceStains[] = {&Stain("People", sharedB.get()), &Stain("Foot", sharedB.get()),
                                    &Stain("Floor1", ownB.get())};
    struct Step {
        int stain;
        Vec2 uv;
    };
    // The order is part of the test: the same place twice, then a near overlap, then the second
    // stain over what the first erased in their shared texture, and brushes clipped at each
    // border. Each step builds on the pixels the earlier ones left.
    const Step steps[] = {{0, {0.5f, 0.5f}},   {0, {0.5f, 0.5f}},   {0, {0.55f, 0.45f}}, {1, {0.5f, 0.5f}},
                          {1, {0.0f, 0.0f}},   {2, {0.999f, 0.5f}}, {2, {0.5f, 0.0f}},   {2, {0.0f, 0.99f}},
                          {0, {0.99f, 0.99f}}, {1, {0.25f, 0.8f}},  {2, {0.3f, 0.31f}},  {2, {0.31f, 0.3f}},
                          {0, {0.01f, 0.6f}},  {1, {0.7f, 0.02f}}};
    TextureWiper wiper;
    test::ReferenceWipe reference;
    for (const Step& s : steps) {
        const WipeResult got = wiper.Wipe(*wiperStains[s.stain], s.uv);
        const WipeResult want = reference.Wipe(*referenceStains[s.stain], s.uv);
        const std::string where =
            std::to_string(s.stain) + " at " + std::to_string(s.uv.x) + "," + std::to_string(s.uv.y);
        EXPECT_EQ(got.changedTotal, want.changedTotal) << where;
        EXPECT_EQ(got.fraction, want.fraction) << where;
        EXPECT_EQ(got.finished, want.finished) << where;
        // Stops at the first difference, since later steps work on these pixels and would only
        // repeat the failure.
        ASSERT_EQ(Bytes(*sharedA), Bytes(*sharedB)) << where;
        ASSERT_EQ(Bytes(*ownA), Bytes(*ownB)) << where;
    }
    // Guards against an empty comparison in which neither side changed anything.
    EXPECT_GT(wiper.ChangedCount(*wiperStains[2]), 0);
    wiper.RestoreAll();
    reference.RestoreAll();
    EXPECT_EQ(Bytes(*sharedA), sharedBefore);
    EXPECT_EQ(Bytes(*sharedB), sharedBefore);
    EXPECT_EQ(Bytes(*ownA), ownBefore);
    EXPECT_EQ(Bytes(*ownB), ownBefore);
}

TEST(TextureWiperTest, PixelsPutBackByOthersAreCountedAgain) {
    test::TestWorld world;
    auto tex = Opaque(128, 128);
    Transform& stain = Stain("Wall", tex.get());
    TextureWiper wiper;
    const std::vector<uint8_t> pristine = Bytes(*tex);
    ASSERT_EQ(wiper.Wipe(stain, Vec2(0.5f, 0.5f)).changedTotal, 7843);

    // Published by someone else (SetPixels and Apply): noticed without being told.
    std::vector<Color> colors = tex->GetPixels();
    // The brush's centre is pixel (64, 64), so columns 60 to 69 of row 64 all lie in the erased
    // disc. Ten pixels come back, and the next wipe must erase and count exactly those.
    for (int x = 60; x < 70; ++x) colors[static_cast<size_t>(64) * 128 + x] = Color(0.5f, 0.1f, 0.1f, 1.0f);
    tex->SetPixels(colors);
    tex->Apply();
    EXPECT_EQ(wiper.Wipe(stain, Vec2(0.5f, 0.5f)).changedTotal, 7843 + 10);

    // Written in place without Apply: counted again once the wiper is told the rectangle.
    std::memcpy(tex->Data(), pristine.data(), pristine.size());
    EXPECT_EQ(wiper.Wipe(stain, Vec2(0.5f, 0.5f)).changedTotal, 7853)
        << "not told: the brush trusts what it erased";
    wiper.Rewritten(*tex, {0, 0, 128, 128});
    // The total counts erasures, not distinct pixels: 7843 + 10 + 7843 = 15696 for a disc of 7843.
    // The rectangle passed to Rewritten spans the full texture, so the entire disc is looked at
    // again.
    EXPECT_EQ(wiper.Wipe(stain, Vec2(0.5f, 0.5f)).changedTotal, 7853 + 7843);
}

}  // namespace
}  // namespace scour

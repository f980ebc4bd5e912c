/*
 * Checks a tagged value type that carries bus arguments: which reader accepts which kind, what a
 * wrong read says, and how values turn into JSON. Values are built from plain C++ types and read
 * back through typed readers, and a wrong read surfaces as a runtime_error that FailureOf turns
 * into text for comparison. A local enum with its own name table and two bare object types stand
 * in for game types. The last test covers the payload list that holds such values.
 */
#include "game/bus/Value.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/bus/SendType.h"

namespace scour {
namespace {
enum class Fruit { Apple = 1, Pear = 2 };
}  // namespace

// The specialization has to sit in the namespace of the primary template, so the unnamed namespace
// closes before it and reopens after it. Fruit stays visible here because both are in the same
// source file.
template <>
struct EnumInfo<Fruit> {
    static constexpr std::string_view name = "Fruit";
    static constexpr std::pair<Fruit, std::string_view> members[] = {{Fruit::Apple, "Apple"},
                                                                     {Fruit::Pear, "Pear"}};
};

namespace {

struct Canvas : engine::Object {
    using Object::Object;
};
struct Sprite : engine::Object {
    using Object::Object;
};

// Catches only runtime_error; another exception type would escape and fail the test.
std::string FailureOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(ValueTest, EachReaderAcceptsItsOwnKindOnly) {
    Canvas canvas("Canvas");
    // The order matters: the position of a value must equal the number of its kind, so Fruit::Pear
    // at index 6 must report kind 6. A new kind needs an entry at its own index, here and in the
    // readers.
    const std::vector<Value> values{
        7, 2.5f, true, "Up", engine::Vec2(1, 2), engine::Vec3(1, 2, 3), Fruit::Pear, &canvas};
    const std::vector<std::function<void(const Value&)>> readers{
        [](const Value& v) { EXPECT_EQ(v.AsInt(), 7); },
        [](const Value& v) { EXPECT_EQ(v.AsFloat(), 2.5f); },
        [](const Value& v) { EXPECT_EQ(v.AsBool(), true); },
        [](const Value& v) { EXPECT_EQ(v.AsString(), "Up"); },
        [](const Value& v) { EXPECT_EQ(v.AsVec2(), engine::Vec2(1, 2)); },
        [](const Value& v) { EXPECT_EQ(v.AsVec3(), engine::Vec3(1, 2, 3)); },
        [](const Value& v) { EXPECT_EQ(v.AsEnum<Fruit>(), Fruit::Pear); },
        [&](const Value& v) { EXPECT_EQ(v.AsPtr<Canvas>(), &canvas); },
    };
    ASSERT_EQ(values.size(), readers.size());
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(static_cast<size_t>(values[i].GetKind()), i);
        // Tries the full grid of 8 by 8 reads, so each value is read once by its own reader and
        // seven times by a wrong one.
        for (size_t r = 0; r < readers.size(); ++r) {
            const std::string failure = FailureOf([&] { readers[r](values[i]); });
            if (r == i) {
                EXPECT_EQ(failure, "") << "value " << i;
            } else {
                EXPECT_NE(failure.find("expected"), std::string::npos) << "value " << i << " reader " << r;
            }
        }
    }
}

TEST(ValueTest, ErrorMessagesNameWhatWasExpectedAndWhatCame) {
    Sprite sprite("fly");
    // The message gives the wanted type, then the actual kind and its content.
    EXPECT_EQ(FailureOf([] { Value(0.5f).AsInt(); }), "payload element: expected int, got float 0.5");
    EXPECT_EQ(FailureOf([] { Value(Fruit::Apple).AsEnum<SendType>(); }),
              "payload element: expected SendType, got Fruit Apple");
    EXPECT_EQ(FailureOf([&] { Value(&sprite).AsObject<Canvas>(); }),
              "payload element: expected an object of type scour::(anonymous namespace)::Canvas, got object "
              "\"fly\" (scour::(anonymous namespace)::Sprite)");
}

TEST(ValueTest, ObjectReferencesReadEmptyOnceTheObjectIsGone) {
    auto canvas = std::make_unique<Canvas>("Canvas");
    const Value v(engine::Ref<Canvas>(canvas.get()));
    EXPECT_EQ(v.AsObject<Canvas>().Get(), canvas.get());
    EXPECT_EQ(v.AsObject().Get(), canvas.get());
    EXPECT_EQ(v.ToJson(), "Canvas");

    canvas.reset();
    EXPECT_FALSE(v.AsObject<Canvas>());
    // Sprite would be the wrong type for a live canvas; once the object is gone, the read gives
    // null instead of throwing.
    EXPECT_EQ(v.AsPtr<Sprite>(), nullptr);  // nothing left to be of the wrong type
    EXPECT_TRUE(v.ToJson().is_null());

    EXPECT_EQ(Value(nullptr).AsPtr<Canvas>(), nullptr);
}

TEST(ValueTest, EnumerationValuesKeepTheirTypeAndNumber) {
    const Value known(SendType::OnGameOver);
    EXPECT_EQ(known.AsEnumValue().typeName, "SendType");
    EXPECT_EQ(known.AsEnumValue().number, 16);
    EXPECT_EQ(known.AsEnumValue().Name(), "OnGameOver");
    EXPECT_EQ(known.ToJson(), "OnGameOver");

    // 40 is not in the name table, so Name() falls back to the digits as text, while the JSON form
    // is a number.
    const Value unknown(static_cast<Fruit>(40));
    EXPECT_EQ(unknown.AsEnum<Fruit>(), static_cast<Fruit>(40));
    EXPECT_EQ(unknown.AsEnumValue().Name(), "40");
    EXPECT_EQ(unknown.ToJson(), 40);

    // An enumeration without names, boxed by hand.
    const Value raw(EnumValue{"ShopItemState", 2});
    EXPECT_EQ(raw.ToJson(), 2);
    EXPECT_EQ(raw.AsEnumValue().Name(), "2");
}

TEST(ValueTest, TheEmptyPayloadIsSharedAndArgChecksTheLength) {
    EXPECT_EQ(&EmptyPayload(), &EmptyPayload());
    EXPECT_TRUE(EmptyPayload().empty());
    const Payload objs{"Up", 3};
    EXPECT_EQ(Arg(objs, 1).AsInt(), 3);
    // Indexes start at 0, so with two elements index 2 is the first one out of range.
    EXPECT_EQ(FailureOf([&] { Arg(objs, 2); }), "payload has 2 element(s), element 2 is missing");
}

}  // namespace
}  // namespace scour

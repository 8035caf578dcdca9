// A String slot that may be null: fields and method arguments keep null.
#include <gtest/gtest.h>

#include <optional>

#include "core/ClassBuilder.h"
#include "core/Reflect.h"
#include "flixel/FlxBasic.h"

namespace {

// Checks that a reflected optional string keeps null apart from empty text, as a field and as a
// method argument. Labelled is registered with one of each; the test writes through Reflect by
// name and compares with the object's own members.
class Labelled : public FlxBasic {
public:
    REFLECTED_CLASS()
    std::optional<std::string> label;
    // Starts as text, so a null found after a call proves that take ran and stored it.
    std::optional<std::string> lastArgument = "unset";
    void take(const std::optional<std::string>& text) { lastArgument = text; }
};

}  // namespace

REFLECT_CLASS(Labelled, "test.Labelled", FlxBasic) {
    c.field("label", &Labelled::label);
    c.method("take", &Labelled::take);
}

TEST(NullableStringTest, NullAndTextTravelBothWays) {
    auto object = makeRef<Labelled>();
    Value target(object);
    EXPECT_TRUE(Reflect::getProperty(target, "label").isNull());
    struct Case {
        Value written;
        std::optional<std::string> stored;
    };
    // Other types become text, so 3 is stored as "3". The null row comes last, when the field
    // holds "true", and so must clear an existing value.
    const Case cases[] = {{"FC", "FC"}, {"", ""}, {3, "3"}, {true, "true"}, {Value(), std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.toString());
        Reflect::setProperty(target, "label", c.written);
        EXPECT_EQ(object->label, c.stored);
        Value read = Reflect::getProperty(target, "label");
        EXPECT_EQ(read.isNull(), !c.stored.has_value());
        if (c.stored) EXPECT_EQ(read.asString(), *c.stored);
    }
    const Value none[] = {Value()};
    Reflect::callMethod(target, "take", none);
    EXPECT_EQ(object->lastArgument, std::nullopt);
    Reflect::callMethod(target, "take");  // a missing argument is null too
    EXPECT_EQ(object->lastArgument, std::nullopt);
    const Value text[] = {"x"};
    Reflect::callMethod(target, "take", text);
    EXPECT_EQ(object->lastArgument, "x");
}

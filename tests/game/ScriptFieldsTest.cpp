// What mod scripts read and write by name on the stage classes, the start-up
// statics, the frame-rate overlay and the transition wipe: one table per
// class, each entry read, written and read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApplicationMain.h"
#include "Character.h"
#include "CharacterFixture.h"
#include "CustomFadeTransition.h"
#include "FPS.h"
#include "HealthIcon.h"
#include "Main.h"
#include "ManifestResources.h"
#include "StageData.h"
#include "core/Json.h"
#include "core/Reflect.h"
#include "core/ScriptError.h"
#include "core/Std.h"
#include "core/ValueMap.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"

namespace {

using ScriptFields = StageSpriteTest;

// One field: its text form at the start, a value written by name, and the
// text form read back (the write's effect).
struct FieldCase {
    // Name as a script would write it; it also labels any failure for this row.
    const char* field;
    // Must match the target's state when its row is reached, so it depends on how the test built
    // the object.
    const char* before;
    const char* written;  // JSON
    // Not always the written text: spaces go, and a short pair is filled up, so "[3]" reads back
    // as "[3,0]".
    const char* after;
};

// Comparing text lets one table hold numbers, flags, lists and null alike; a null value reads as
// "null".
std::string read(const Value& target, const char* field) { return Std::string(Reflect::getProperty(target, field)); }

// Rows run in order on the same object and their writes stay, so checks after the table see the
// "after" values. A failed ASSERT leaves only this helper, and the calling test goes on.
void checkTable(const Value& target, const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.field);
        ASSERT_TRUE(Reflect::hasField(target, c.field));
        EXPECT_EQ(read(target, c.field), c.before);
        Reflect::setProperty(target, c.field, Json::parse(c.written).value);
        EXPECT_EQ(read(target, c.field), c.after);
    }
}

std::string readStatic(const ClassInfo* cls, const char* name) { return Std::string(Reflect::getStatic(cls, name)); }

// Covers the character's fields that are not plain values: fixed pairs, an optional name, a map
// and a list of records. Each is written through Reflect and then checked on the C++ members, so a
// write that changed only a script-side copy would fail.
TEST_F(ScriptFields, CharacterListsAndPairs) {
    Ref<Character> bf = makeRef<Character>(0, 0, "bf");
    Value ch(refCast<Object>(bf));
    checkTable(ch, {
                       {"positionArray", "[5,6]", "[-40, 12.5]", "[-40,12.5]"},
                       {"cameraPosition", "[7,8]", "[3]", "[3,0]"},
                       {"animationNotes", "[]", "[[0, 1]]", "[[0,1]]"},
                       {"healthIcon", "bf", "null", "null"},
                   });
    // Written pairs reach the character itself.
    EXPECT_EQ(bf->positionArray, (std::array<double, 2>{-40, 12.5}));
    EXPECT_EQ(bf->cameraPosition, (std::array<double, 2>{3, 0}));
    // Writing null empties the optional, which is not the same as storing an empty name.
    EXPECT_FALSE(bf->healthIcon);

    // Offsets and animation records read as the file gave them and write back.
    Value offsets = Reflect::getProperty(ch, "animOffsets");
    // Must stop the test here, since the next line reads through the map.
    ASSERT_TRUE(offsets.asMap());
    EXPECT_EQ(Std::string(offsets.asMap()->get(Value("idle"))), "[-5,0]");
    // The written map replaces the old one and is not merged into it: exactly "idle" and "hey" are
    // left.
    Reflect::setProperty(ch, "animOffsets", Json::parse(R"({"idle": [1, 2], "hey": [3, 4]})").value);
    EXPECT_EQ(bf->animOffsets.at("hey"), (std::array<double, 2>{3, 4}));
    EXPECT_EQ(bf->animOffsets.size(), 2u);

    ArrayRef animations = Reflect::getProperty(ch, "animationsArray").asArray();
    ASSERT_TRUE(animations);
    ASSERT_EQ(animations->size(), bf->animationsArray.size());
    EXPECT_EQ(animations->at(0).getString("anim"), bf->animationsArray[0].anim);
    // A written list also replaces all records. Each one is built from its keys, and the indices
    // keep their order, so [2, 1] stays 2 and then 1.
    Reflect::setProperty(ch, "animationsArray",
                         Json::parse(R"([{"anim": "wave", "name": "BF wave", "fps": 12, "loop": true, "indices": [2, 1]}])").value);
    ASSERT_EQ(bf->animationsArray.size(), 1u);
    EXPECT_EQ(bf->animationsArray[0].name, "BF wave");
    EXPECT_EQ(bf->animationsArray[0].indices, (std::vector<int>{2, 1}));
    EXPECT_TRUE(bf->animationsArray[0].loop);

    // Writes of the wrong kind are refused with a script error, never dropped.
    for (const char* field : {"positionArray", "cameraPosition", "animOffsets", "animationsArray", "animationNotes"}) {
        SCOPED_TRACE(field);
        EXPECT_THROW(Reflect::setProperty(ch, field, Value("left")), ScriptError);
    }
    // One bad element refuses the whole pair. The position still holds -40 and 12.5 from the
    // table, so no half-converted pair may be stored.
    EXPECT_THROW(Reflect::setProperty(ch, "positionArray", Json::parse(R"(["a", 1])").value), ScriptError);
    EXPECT_EQ(bf->positionArray, (std::array<double, 2>{-40, 12.5}));
}

TEST_F(ScriptFields, CharacterFileWithoutIconLeavesItNull) {
    Ref<Character> gf = makeRef<Character>(0, 0, "gf-test");
    // A file that names no icon leaves the optional empty, and scripts see null instead of an
    // empty string.
    EXPECT_FALSE(gf->healthIcon);
    EXPECT_TRUE(Reflect::getProperty(Value(refCast<Object>(gf)), "healthIcon").isNull());
    // The icon made from no name shows the face.
    EXPECT_EQ(HealthIcon::iconKey(gf->healthIcon.value_or("")), "icons/icon-face");
}

TEST_F(ScriptFields, HealthIconOffsets) {
    Ref<HealthIcon> icon = makeRef<HealthIcon>("wide");
    Value v(refCast<Object>(icon));
    checkTable(v, {{"iconOffsets", "[5,5]", "[-2, 9]", "[-2,9]"}});
    // The pair takes effect when the hitbox is recomputed: updateHitbox puts the written -2 and 9
    // into the sprite's offset.
    icon->updateHitbox();
    EXPECT_EQ(icon->offset->x, -2);
    EXPECT_EQ(icon->offset->y, 9);
    EXPECT_THROW(Reflect::setProperty(v, "iconOffsets", Value(4)), ScriptError);
}

TEST_F(ScriptFields, StageDataStatics) {
    const ClassInfo* stageData = Type::resolveClass("StageData");
    ASSERT_NE(stageData, nullptr);
    // This static outlives the test, so it is cleared here for a known start and again at the end
    // for whatever runs next.
    StageData::forceNextDirectory.reset();
    EXPECT_TRUE(Reflect::getStatic(stageData, "forceNextDirectory").isNull());
    Reflect::setStatic(stageData, "forceNextDirectory", Value("week9"));
    EXPECT_EQ(StageData::forceNextDirectory, "week9");
    // Null from a script clears the optional, the counterpart of writing a string to it.
    Reflect::setStatic(stageData, "forceNextDirectory", Value());
    EXPECT_FALSE(StageData::forceNextDirectory);

    // By name the method returns a record, compared here with the C++ call for the same stage; an
    // unknown stage gives null instead of an error.
    Value file = Reflect::callMethod(Value(stageData), "getStageFile", std::vector<Value>{Value("philly")});
    ASSERT_TRUE(file.isRecord());
    EXPECT_EQ(file.getString("directory"), StageData::getStageFile("philly")->directory);
    EXPECT_TRUE(Reflect::callMethod(Value(stageData), "getStageFile", std::vector<Value>{Value("nowhere")}).isNull());

    // Takes a song record, and the song's stage decides the directory that ends up in
    // forceNextDirectory.
    Reflect::callMethod(Value(stageData), "loadDirectory",
                        std::vector<Value>{Json::parse(R"({"song": "x", "stage": "philly"})").value});
    EXPECT_EQ(readStatic(stageData, "forceNextDirectory"), StageData::getStageFile("philly")->directory);
    StageData::forceNextDirectory.reset();
}

TEST_F(ScriptFields, AtlasFrameMakerStatics) {
    const ClassInfo* maker = Type::resolveClass("animateatlas.AtlasFrameMaker");
    ASSERT_NE(maker, nullptr);
    // The frames come back wrapped in a Value, so the object inside must be a frames collection
    // and hold at least one frame.
    Value frames = Reflect::callMethod(Value(maker), "construct", std::vector<Value>{Value("atlaschar")});
    ASSERT_TRUE(frames.asObject<FlxFramesCollection>());
    EXPECT_GT(frames.asObject<FlxFramesCollection>()->frames.size(), 0u);
    // A refused export is null, not an error that ends the script.
    EXPECT_TRUE(Reflect::callMethod(Value(maker), "construct", std::vector<Value>{Value("atlas/nothing-here")}).isNull());
    // Only checked to be readable as a function; it is not called here.
    EXPECT_TRUE(Reflect::getStatic(maker, "getFramesArray").isFunction());
}

TEST_F(ScriptFields, OverlayAndGameRoot) {
    // The position given here is what the table expects first, 10 and 3. Nothing updates the
    // overlay in this test, so times and currentFPS keep what is written to them.
    auto overlay = makeRef<FPS>(10, 3, 0xFFFFFF);
    Value v(refCast<Object>(overlay));
    checkTable(v, {
                      {"visible", "true", "false", "false"},
                      {"x", "10", "40", "40"},
                      {"y", "3", "7", "7"},
                      {"alpha", "1", "0.5", "0.5"},
                      {"times", "[]", "[1, 2]", "[1,2]"},
                      {"currentFPS", "0", "12", "12"},
                  });
    EXPECT_FALSE(overlay->visible);
    EXPECT_EQ(overlay->times, (std::vector<double>{1, 2}));
    EXPECT_THROW(Reflect::setProperty(v, "times", Value("fast")), ScriptError);
    // The refused write must leave the list from the table untouched.
    EXPECT_EQ(overlay->times, (std::vector<double>{1, 2}));

    const ClassInfo* main = Type::resolveClass("Main");
    ASSERT_NE(main, nullptr);
    // The static is shared by the whole program, so the earlier overlay is kept and put back at
    // the end.
    Ref<FPS> saved = Main::fpsVar;
    Reflect::setStatic(main, "fpsVar", v);
    EXPECT_EQ(Main::fpsVar, overlay);
    // The path starts at the class, goes through its static and ends on the object's field. The
    // table left visible false, so true here shows that the write arrived.
    Reflect::setPath(Value(main), "fpsVar.visible", Value(true));
    EXPECT_TRUE(overlay->visible);
    Main::fpsVar = saved;
}

TEST_F(ScriptFields, TransitionStatics) {
    const ClassInfo* trans = Type::resolveClass("flixel.addons.transition.FlxTransitionableState");
    ASSERT_NE(trans, nullptr);
    for (const char* flag : {"skipNextTransIn", "skipNextTransOut"}) {
        SCOPED_TRACE(flag);
        // Relies on both flags being false when the test starts, which is why they are put back
        // below.
        EXPECT_EQ(readStatic(trans, flag), "false");
        Reflect::setStatic(trans, flag, Value(true));
        EXPECT_EQ(readStatic(trans, flag), "true");
    }
    EXPECT_TRUE(FlxTransitionableState::skipNextTransIn);
    EXPECT_TRUE(FlxTransitionableState::skipNextTransOut);
    FlxTransitionableState::skipNextTransIn = FlxTransitionableState::skipNextTransOut = false;

    // The wipe's finish action: readable and callable, never writable.
    const ClassInfo* fade = Type::resolveClass("CustomFadeTransition");
    ASSERT_NE(fade, nullptr);
    // An unset action must read as null, so that a script can tell it from one it may call.
    CustomFadeTransition::finishCallback = nullptr;
    EXPECT_TRUE(Reflect::getStatic(fade, "finishCallback").isNull());
    int runs = 0;
    // Holds a reference to the local counter, so it must be cleared before the test returns.
    CustomFadeTransition::finishCallback = [&runs] { ++runs; };
    Value callback = Reflect::getStatic(fade, "finishCallback");
    ASSERT_TRUE(callback.isFunction());
    (*callback.asFunction())({});
    EXPECT_EQ(runs, 1);
    // The write raises no error and changes nothing: the action set above is still there.
    Reflect::setStatic(fade, "finishCallback", Value());
    EXPECT_TRUE(CustomFadeTransition::finishCallback);
    CustomFadeTransition::finishCallback = nullptr;
}

TEST_F(ScriptFields, StartUpStaticsAreReadOnly) {
    ApplicationMain::describeApplication();  // links the start-up into this test program
    const ClassInfo* app = Type::resolveClass("ApplicationMain");
    const ClassInfo* manifest = Type::resolveClass("ManifestResources");
    ASSERT_NE(app, nullptr);
    ASSERT_NE(manifest, nullptr);
    // Called directly from C++, where it runs normally; the checks below read the statics after
    // it.
    ManifestResources::init();

    EXPECT_EQ(readStatic(manifest, "rootPath"), "./");
    EXPECT_EQ(readStatic(manifest, "preloadLibraryNames"), "[videos,songs,shared,default]");
    EXPECT_EQ(readStatic(manifest, "preloadLibraries"), "[]");
    // Writes to these statics are ignored without an error, unlike the wrong-kind writes to
    // character fields, which throw. The C++ members are read afterwards to show that neither
    // changed.
    Reflect::setStatic(manifest, "rootPath", Value("/etc/"));
    Reflect::setStatic(manifest, "preloadLibraryNames", Value(ValueArray::make()));
    EXPECT_EQ(ManifestResources::rootPath, "./");
    EXPECT_EQ(ManifestResources::preloadLibraryNames.size(), 4u);

    // Each start-up step reads as a function that refuses to run.
    const std::pair<const ClassInfo*, const char*> steps[] = {
        {app, "main"}, {app, "create"}, {app, "start"}, {manifest, "init"}};
    for (const auto& [cls, name] : steps) {
        SCOPED_TRACE(name);
        // Reading the name as a static gives a function whose call throws, while callMethod with
        // the same name finds nothing and returns null without throwing.
        Value step = Reflect::getStatic(cls, name);
        ASSERT_TRUE(step.isFunction());
        EXPECT_THROW((*step.asFunction())({}), ScriptError);
        EXPECT_TRUE(Reflect::callMethod(Value(cls), name).isNull());  // no method of that name
    }
}

}  // namespace

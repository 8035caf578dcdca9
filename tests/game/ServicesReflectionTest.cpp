// Scripts reach the statics and operations of Paths, CoolUtil and Conductor by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ModTreeFixture.h"
#include "core/Json.h"
#include "core/ScriptError.h"
#include "core/Reflect.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "flixel/graphics/FlxGraphic.h"
#include "openfl/media/Sound.h"

namespace {

using ServicesReflection = ModTreeTest;

// The class itself is wrapped in a Value as the receiver, so a static operation is looked up by
// its string at run time. A misspelt name shows up only when the test runs, not when it is
// compiled.
Value call(const ClassInfo* cls, const char* name, std::vector<Value> args) {
    return Reflect::callMethod(Value(cls), name, args);
}

TEST_F(ServicesReflection, PathsByName) {
    const ClassInfo* paths = Type::resolveClass("Paths");
    ASSERT_NE(paths, nullptr);
    // Written by name and read back through the C++ member, which shows both reach one variable.
    // The mod folder lookup below depends on this value: "data/order/all.txt" becomes
    // "mods/ModA/data/order/all.txt".
    Reflect::setStatic(paths, "currentModDirectory", "ModA");
    EXPECT_EQ(Paths::currentModDirectory, "ModA");
    EXPECT_TRUE(Reflect::getStatic(paths, "currentLevel").isNull());
    // The level is null until it is first set, and the setter stores it in lower case: "Week1"
    // reads back as "week1".
    call(paths, "setCurrentLevel", {"Week1"});
    EXPECT_EQ(Reflect::getStatic(paths, "currentLevel").asString(), "week1");
    EXPECT_EQ(call(paths, "formatToSongPath", {"Dad Battle"}).asString(), "dad-battle");
    EXPECT_EQ(call(paths, "modFolders", {"data/order/all.txt"}).asString(), "mods/ModA/data/order/all.txt");
    EXPECT_EQ(call(paths, "getTextFromFile", {"data/order/nomod.txt"}).asString(), "mods root");
    // A path that climbs out with ".." gives the script null, neither text nor an error.
    EXPECT_TRUE(call(paths, "getTextFromFile", {"../secret.txt"}).isNull());
    EXPECT_TRUE(call(paths, "fileExists", {"data/order/plain.txt", "TEXT"}).asBool());
    EXPECT_EQ(call(paths, "getPath", {"images/a.png", "IMAGE", "shared"}).asString(),
              "shared:assets/shared/images/a.png");
    // Holds only while the list has its starting entries. Another test here pushes to the same
    // static, so each test must begin with it reset.
    EXPECT_EQ(Reflect::getStatic(paths, "ignoreModFolders").size(), 15u);
    EXPECT_EQ(Reflect::getStatic(paths, "SOUND_EXT").asString(), "ogg");
}

TEST_F(ServicesReflection, CoolUtilByName) {
    const ClassInfo* cool = Type::resolveClass("CoolUtil");
    ASSERT_NE(cool, nullptr);
    // The script array is converted to the typed string vector. The next lookup needs it: index 1
    // picks "Erect Mode", which becomes "-erect-mode".
    Reflect::setStatic(cool, "difficulties", Value(ValueArray::make({"Easy", "Erect Mode"})));
    EXPECT_EQ(CoolUtil::difficulties, (std::vector<std::string>{"Easy", "Erect Mode"}));
    EXPECT_EQ(call(cool, "getDifficultyFilePath", {1}).asString(), "-erect-mode");
    EXPECT_EQ(call(cool, "numberArray", {3}).size(), 3u);
    EXPECT_EQ(call(cool, "boundTo", {5.0, 0.0, 1.0}).toFloat(), 1.0);
}

TEST_F(ServicesReflection, ConductorByName) {
    const ClassInfo* conductor = Type::resolveClass("Conductor");
    ASSERT_NE(conductor, nullptr);
    // A beat lasts 60000 / 150 = 400 milliseconds.
    call(conductor, "changeBPM", {150.0});
    EXPECT_EQ(Reflect::getStatic(conductor, "crochet").toFloat(), 400);
    Reflect::setStatic(conductor, "songPosition", 1500.0);
    EXPECT_EQ(Conductor::songPosition, 1500);

    // Only the second section changes the tempo, so the map gets one entry, at the end of the
    // first. At 100 beats a minute a beat is 600 ms and a step 150 ms, so 16 steps put the change
    // at 16 * 150 = 2400 ms.
    Value song = Json::parse(R"({"bpm": 100, "notes": [{"lengthInSteps": 16}, {"lengthInSteps": 16, "changeBPM": true, "bpm": 200}]})").value;
    call(conductor, "mapBPMChanges", {song});
    Value map = Reflect::getStatic(conductor, "bpmChangeMap");
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.at(0).getInt("stepTime"), 16);
    EXPECT_EQ(map.at(0).getFloat("songTime"), 2400);
    // The note argument is null, so the rating has to come without reading a note.
    EXPECT_EQ(call(conductor, "judgeNote", {Value(), 100.0}).asString(), "bad");

    Reflect::setStatic(conductor, "bpmChangeMap", Value(ValueArray::make()));
    EXPECT_TRUE(Conductor::bpmChangeMap.empty());
}

// The lists scripts change by name are the game's own: a change on either
// side is seen by the other, with no copy in between.
TEST_F(ServicesReflection, LiveListsAreTheGamesOwn) {
    const ClassInfo* conductor = Type::resolveClass("Conductor");
    const ClassInfo* paths = Type::resolveClass("Paths");
    ASSERT_NE(conductor, nullptr);
    ASSERT_NE(paths, nullptr);

    ArrayRef tempo = Reflect::getStatic(conductor, "bpmChangeMap").asArray();
    ASSERT_TRUE(tempo);
    // The pushed record must arrive as a typed entry on the C++ side, with its fields matched by
    // name.
    tempo->push(Json::parse(R"({"stepTime": 8, "songTime": 600, "bpm": 150})").value);
    ASSERT_EQ(Conductor::bpmChangeMap.size(), 1u);
    EXPECT_EQ(Conductor::bpmChangeMap[0].stepTime, 8);
    EXPECT_EQ(Conductor::bpmChangeMap[0].bpm, 150);
    // The handle was taken before this push, so a size of 2 shows it is a view of the vector and
    // not a snapshot.
    Conductor::bpmChangeMap.push_back({16, 1000, 90});
    EXPECT_EQ(tempo->size(), 2u);
    EXPECT_EQ(tempo->at(1).getFloat("bpm"), 90);
    EXPECT_EQ(Reflect::getStatic(conductor, "bpmChangeMap").asArray(), tempo) << "the same list at every read";

    for (const char* name : {"dumpExclusions", "localTrackedAssets", "ignoreModFolders"}) {
        SCOPED_TRACE(name);
        ArrayRef list = Reflect::getStatic(paths, name).asArray();
        ASSERT_TRUE(list);
        // The lists need not start empty, so growth is measured against the size before the push.
        const std::size_t before = list->size();
        list->push(Value("from-a-script"));
        EXPECT_EQ(Reflect::getStatic(paths, name).asArray(), list);
        EXPECT_EQ(list->size(), before + 1);
    }
    // The loop looks only through reflection; these check that the same entries reached the C++
    // containers.
    EXPECT_TRUE(Paths::dumpExclusions.contains("from-a-script"));
    EXPECT_TRUE(Paths::localTrackedAssets.contains("from-a-script"));
    EXPECT_TRUE(Paths::ignoreModFolders.contains("from-a-script"));
    // The opposite direction: added in C++, found by name. The position is not fixed, so any index
    // from 0 up will do.
    Paths::excludeAsset("assets/kept.png");
    EXPECT_GE(Reflect::getStatic(paths, "dumpExclusions").asArray()->indexOf(Value("assets/kept.png")), 0);
    // A folder a script reserves is no mod folder any more.
    std::vector<std::string> mods = Paths::getModDirectories();
    // Calling front() on an empty vector is undefined, so the test stops here if there are no mod
    // folders.
    ASSERT_FALSE(mods.empty());
    Reflect::getStatic(paths, "ignoreModFolders").asArray()->push(Value(mods.front()));
    std::vector<std::string> after = Paths::getModDirectories();
    EXPECT_EQ(std::count(after.begin(), after.end(), mods.front()), 0);

    // The two caches are live maps: what a script removes is released from the cache.
    Ref<Sound> sound = Paths::sound("scrollMenu");
    MapRef sounds = Reflect::getStatic(paths, "currentTrackedSounds").asMap();
    ASSERT_TRUE(sounds);
    ASSERT_EQ(sounds->size(), Paths::currentTrackedSounds.size());
    // The key is taken from the cache instead of being spelled out. The comparison below expects
    // the first key to belong to the sound just loaded, so nothing else may come before it.
    std::string key = Paths::currentTrackedSounds.keys().front();
    EXPECT_EQ(sounds->get(Value(key)).asObject<Sound>(), sound);
    sounds->remove(Value(key));
    EXPECT_FALSE(Paths::currentTrackedSounds.has(key));
    // Fetched before the image is loaded, so the single entry counted below must appear through a
    // handle that already existed.
    MapRef assets = Reflect::getStatic(paths, "currentTrackedAssets").asMap();
    ASSERT_TRUE(assets);
    Ref<FlxGraphic> graphic = Paths::image("menuBG");
    EXPECT_EQ(assets->size(), Paths::currentTrackedAssets.size());
    EXPECT_EQ(assets->size(), 1u);
    // Writing a Map by name makes the cache that map.
    MapRef fresh = ValueMap::make();
    // Reading the static back must give this very map object, not an equal copy, so later script
    // changes to it still reach the cache.
    Reflect::setStatic(paths, "currentTrackedAssets", Value(fresh));
    EXPECT_EQ(Paths::currentTrackedAssets.size(), 0u);
    EXPECT_EQ(Reflect::getStatic(paths, "currentTrackedAssets").asMap(), fresh);
    // Anything but a map is refused, not taken as an empty cache.
    EXPECT_THROW(Reflect::setStatic(paths, "currentTrackedSounds", Value("none")), ScriptError);
    // The refused write must leave the static readable as a map.
    EXPECT_TRUE(Reflect::getStatic(paths, "currentTrackedSounds").isMap());
}

}  // namespace

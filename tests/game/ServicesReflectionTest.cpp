// Scripts reach the statics and operations of Paths, CoolUtil and Conductor by name.
#include <gtest/gtest.h>

#include <vector>

#include "ModTreeFixture.h"
#include "core/Json.h"
#include "core/Reflect.h"
#include "core/ValueArray.h"

namespace {

using ServicesReflection = ModTreeTest;

Value call(const ClassInfo* cls, const char* name, std::vector<Value> args) {
    return Reflect::callMethod(Value(cls), name, args);
}

TEST_F(ServicesReflection, PathsByName) {
    const ClassInfo* paths = Type::resolveClass("Paths");
    ASSERT_NE(paths, nullptr);
    Reflect::setStatic(paths, "currentModDirectory", "ModA");
    EXPECT_EQ(Paths::currentModDirectory, "ModA");
    EXPECT_TRUE(Reflect::getStatic(paths, "currentLevel").isNull());
    call(paths, "setCurrentLevel", {"Week1"});
    EXPECT_EQ(Reflect::getStatic(paths, "currentLevel").asString(), "week1");
    EXPECT_EQ(call(paths, "formatToSongPath", {"Dad Battle"}).asString(), "dad-battle");
    EXPECT_EQ(call(paths, "modFolders", {"data/order/all.txt"}).asString(), "mods/ModA/data/order/all.txt");
    EXPECT_EQ(call(paths, "getTextFromFile", {"data/order/nomod.txt"}).asString(), "mods root");
    EXPECT_TRUE(call(paths, "getTextFromFile", {"../secret.txt"}).isNull());
    EXPECT_TRUE(call(paths, "fileExists", {"data/order/plain.txt", "TEXT"}).asBool());
    EXPECT_EQ(call(paths, "getPath", {"images/a.png", "IMAGE", "shared"}).asString(),
              "shared:assets/shared/images/a.png");
    EXPECT_EQ(Reflect::getStatic(paths, "ignoreModFolders").size(), 15u);
    EXPECT_EQ(Reflect::getStatic(paths, "SOUND_EXT").asString(), "ogg");
}

TEST_F(ServicesReflection, CoolUtilByName) {
    const ClassInfo* cool = Type::resolveClass("CoolUtil");
    ASSERT_NE(cool, nullptr);
    Reflect::setStatic(cool, "difficulties", Value(ValueArray::make({"Easy", "Erect Mode"})));
    EXPECT_EQ(CoolUtil::difficulties, (std::vector<std::string>{"Easy", "Erect Mode"}));
    EXPECT_EQ(call(cool, "getDifficultyFilePath", {1}).asString(), "-erect-mode");
    EXPECT_EQ(call(cool, "numberArray", {3}).size(), 3u);
    EXPECT_EQ(call(cool, "boundTo", {5.0, 0.0, 1.0}).toFloat(), 1.0);
}

TEST_F(ServicesReflection, ConductorByName) {
    const ClassInfo* conductor = Type::resolveClass("Conductor");
    ASSERT_NE(conductor, nullptr);
    call(conductor, "changeBPM", {150.0});
    EXPECT_EQ(Reflect::getStatic(conductor, "crochet").toFloat(), 400);
    Reflect::setStatic(conductor, "songPosition", 1500.0);
    EXPECT_EQ(Conductor::songPosition, 1500);

    Value song = Json::parse(R"({"bpm": 100, "notes": [{"lengthInSteps": 16}, {"lengthInSteps": 16, "changeBPM": true, "bpm": 200}]})").value;
    call(conductor, "mapBPMChanges", {song});
    Value map = Reflect::getStatic(conductor, "bpmChangeMap");
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.at(0).getInt("stepTime"), 16);
    EXPECT_EQ(map.at(0).getFloat("songTime"), 2400);
    EXPECT_EQ(call(conductor, "judgeNote", {Value(), 100.0}).asString(), "bad");

    Reflect::setStatic(conductor, "bpmChangeMap", Value(ValueArray::make()));
    EXPECT_TRUE(Conductor::bpmChangeMap.empty());
}

}  // namespace

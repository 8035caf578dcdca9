// The scene creation builds, member by member, in draw order: each member's
// kind, the field that holds it, its image, position, scroll factor,
// visibility and cameras (and the characters inside the three character
// groups), for a stage with a file, a stage without one and a stage that
// hides the girlfriend. None of the ids has built-in scenery, so the scene is
// exactly what every stage gets. The expected scenes are text files in
// tests/fixtures/play-scene-members (PLAY_SCENE_MEMBERS_UPDATE=1 rewrites
// them from the running game: read the difference before keeping it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Character.h"
#include "FixturePath.h"
#include "PlaySceneFixture.h"
#include "core/ClassInfo.h"
#include "core/Reflect.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxSprite.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/group/FlxGroupBase.h"
#include "flixel/group/FlxSpriteGroupBase.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/text/FlxText.h"

namespace {

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", std::abs(v) < 0.005 ? 0.0 : v);
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

class PlayStateMembersTest : public PlaySceneFixture {
protected:
    // The field of the play state that holds the object, or "-".
    std::string fieldOf(const Ref<FlxBasic>& member) const {
        const Value self = Value(Ref<Object>(state));
        for (const std::string& name : Type::getInstanceFields(Type::getClass(self))) {
            const Value held = Reflect::getProperty(self, name);
            if (held.isObject() && held.asObject().get() == member.get()) return name;
        }
        return "-";
    }
    std::string cameraName(const Ref<FlxCamera>& camera) const {
        if (camera == state->camGame) return "game";
        if (camera == state->camHUD) return "hud";
        if (camera == state->camOther) return "other";
        return "?";
    }
    std::string camerasOf(const FlxBasic& basic) const {
        const auto* own = basic.ownCameras();
        if (!own) return "default";
        std::string out;
        for (const auto& camera : *own) out += (out.empty() ? "" : "+") + cameraName(camera);
        return out.empty() ? "none" : out;
    }
    // The image file below "images/", for pictures loaded from one.
    static std::string imageOf(const FlxBasic& basic) {
        const auto* sprite = dynamic_cast<const FlxSprite*>(&basic);
        if (!sprite || !sprite->graphic || dynamic_cast<const FlxText*>(&basic)) return "";
        const std::string& key = sprite->graphic->key;
        const auto at = key.find("images/");
        return at == std::string::npos || !key.ends_with(".png") ? "" : key.substr(at + 7);
    }
    std::string describe(const Ref<FlxBasic>& member, const std::string& indent) const {
        std::ostringstream line;
        const Value value = Value(Ref<Object>(member));
        line << indent << Type::getClassName(Type::getClass(value));
        if (indent.empty()) line << " " << fieldOf(member);
        if (auto* character = dynamic_cast<Character*>(member.get())) line << " \"" << character->curCharacter << "\"";
        if (std::string image = imageOf(*member); !image.empty()) line << " image=" << image;
        if (auto* object = dynamic_cast<FlxObject*>(member.get())) {
            line << " at=" << number(object->x) << "," << number(object->y) << " scroll="
                 << number(object->scrollFactor->x) << "," << number(object->scrollFactor->y);
        } else if (auto* group = dynamic_cast<FlxGroupBase*>(member.get())) {
            line << " members=" << group->memberLength();
        }
        line << " visible=" << (member->visible ? 1 : 0) << " cameras=" << camerasOf(*member);
        return line.str();
    }
    std::string snapshot() const {
        std::string out;
        for (const auto& member : state->members.snapshot()) {
            if (!member) continue;
            out += describe(member, "") + "\n";
            if (auto* group = dynamic_cast<FlxSpriteGroupBase*>(member.get())) {
                const FlxGroupBase& children = group->memberGroup();
                for (std::size_t i = 0; i < children.memberCount(); ++i)
                    if (Ref<FlxBasic> child = children.memberAt(i)) out += describe(child, "  ") + "\n";
            }
        }
        return out;
    }
    void expectScene(const std::string& name) {
        const auto path = fixturesRoot() / "play-scene-members" / (name + ".txt");
        const std::string actual = snapshot();
        if (const char* update = std::getenv("PLAY_SCENE_MEMBERS_UPDATE"); update && *update == '1') {
            std::ofstream(path) << actual;
            return;
        }
        std::ifstream file(path);
        ASSERT_TRUE(file) << "no expected scene " << path;
        std::stringstream expected;
        expected << file.rdbuf();
        EXPECT_EQ(actual, expected.str()) << "the scene of " << name << " differs from " << path;
    }
    void playOn(const std::string& stage) {
        PlayState::SONG = chart("Fixture Song", stage);
        start();
    }
};

const char* const kStageFile = R"({
  "directory": "", "defaultZoom": 1.1, "isPixelStage": false,
  "boyfriend": [900, 60], "girlfriend": [380, 120], "opponent": [60, 80],
  "camera_boyfriend": [0, 0], "camera_opponent": [0, 0], "camera_girlfriend": [0, 0]
})";

TEST_F(PlayStateMembersTest, AStageWithAFile) {
    write("mods/stages/fixture-stage.json", kStageFile);
    playOn("fixture-stage");
    expectScene("stage-with-file");
}

TEST_F(PlayStateMembersTest, AStageWithoutAFile) {
    playOn("no-such-stage");
    expectScene("stage-without-file");
}

TEST_F(PlayStateMembersTest, AStageThatHidesTheGirlfriend) {
    std::string file = kStageFile;
    file.insert(file.find('{') + 1, R"( "hide_girlfriend": true,)");
    write("mods/stages/fixture-hidden.json", file);
    playOn("fixture-hidden");
    EXPECT_EQ(state->gf, nullptr);
    expectScene("stage-hiding-girlfriend");
}

}  // namespace

// The story menu's two sprite classes: the week title (flash cycle from the
// frame time, the white/cyan flash, the row easing) and the menu character
// (the file lookup and its fallbacks, the animations, facing, scale and
// offset, the empty name, the same name twice).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MenuCharacter.h"
#include "MenuItem.h"
#include "SongListFixture.h"
#include "core/Reflect.h"
#include "flixel/FlxState.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"

namespace {

TEST(MenuItemRules, FlashCycleFollowsTheFrameTimeAtConstruction) {
    struct Case {
        double elapsed;
        int frames;
    };
    const Case cases[] = {{1.0 / 60, 6}, {1.0 / 144, 14}, {0.25, 1},  {0, 6},
                          {-1, 6},       {1.0 / 30, 3},   {1e-300, std::numeric_limits<int>::max()},
                          {std::numeric_limits<double>::quiet_NaN(), 6}};
    for (const Case& c : cases) EXPECT_EQ(MenuItem::flashCycleFrames(c.elapsed), c.frames) << c.elapsed;
}

using MenuSprites = SongListFixture;

TEST_F(MenuSprites, TitleFlashesWhiteAndCyanAndEasesToItsRow) {
    start(afterStartUp([] { return makeRef<FlxState>(); }));
    auto title = makeRef<MenuItem>(10, 0, "week1");
    EXPECT_EQ(title->fakeFramerate, 6);
    EXPECT_EQ(title->graphic, Paths::image("storymenu/week1"));
    EXPECT_EQ(title->color() & 0xFFFFFF, 0xFFFFFFu);
    FlxG::state->add(title);
    step();
    EXPECT_EQ(title->color() & 0xFFFFFF, 0xFFFFFFu);  // white before the flash

    title->startFlashing();
    std::string seen;
    for (int i = 0; i < 12; ++i) {
        step();
        seen += (title->color() & 0xFFFFFF) == 0x33FFFFu ? 'C' : 'W';
    }
    // flashingInt 1..12: modulo 6 at 3, 4, 5 is cyan.
    EXPECT_EQ(seen, "WWCCCWWWCCCW");
    EXPECT_EQ(title->flashingInt, 12);

    // Row 2 settles at y 720; the selected row at 480.
    title->targetY = 2;
    seconds(2);
    EXPECT_NEAR(title->y, 720, 1e-6);
    title->targetY = 0;
    const double before = title->y;
    step();
    EXPECT_NEAR(title->y, before + (480 - before) * 10.2 * FRAME, 1e-9);

    // A missing picture leaves the title without one.
    auto missing = makeRef<MenuItem>(0, 0, "no-such-week");
    EXPECT_FALSE(missing->graphic);
}

class MenuCharacterFiles : public SongListFixture {
public:
    void SetUp() override {
        SongListFixture::SetUp();
        auto file = [this](const std::string& name, const std::string& json) {
            writeTreeFile("assets/images/menucharacters/" + name + ".json", json);
        };
        file("fx-full", R"({"image": "Menu_BF", "idle_anim": "M BF Idle", "confirm_anim": "M bf HEY",
                            "scale": 1, "position": [15, -40], "flipX": true})");
        file("fx-half", R"({"image": "Menu_BF", "idle_anim": "M BF Idle", "confirm_anim": "M bf HEY",
                            "scale": 0.5, "position": [3, 4], "flipX": 1})");
        file("fx-noscale", R"({"image": "Menu_BF", "idle_anim": "M BF Idle", "position": [0, 0]})");
        file("fx-sameconfirm", R"({"image": "Menu_GF", "idle_anim": "M GF Idle", "confirm_anim": "M GF Idle",
                                   "scale": 1, "position": [0, 0]})");
        file("fx-noframes", R"({"image": "Menu_GF", "idle_anim": "M GF Idle", "confirm_anim": "nothing like it",
                                "scale": 1, "position": [0, 0]})");
        file("fx-bare", R"({"image": "Menu_GF", "scale": 1})");
        file("fx-nosheet", R"({"image": "No_Such_Sheet", "idle_anim": "x", "scale": 1, "position": [1, 2]})");
        file("fx-broken", R"({ "image": "Menu_GF", )");
        start(afterStartUp([] { return makeRef<FlxState>(); }), treeConfig());
    }
    EngineConfig treeConfig() {
        EngineConfig config = TestDriver::defaultConfig();
        config.workingFolder = std::filesystem::current_path().string();
        return config;
    }
    static std::string animName(const MenuCharacter& c) {
        return c.animation->curAnim ? c.animation->curAnim->name : std::string();
    }
};

TEST_F(MenuCharacterFiles, LoadsEachFileWithItsFallbacks) {
    struct Case {
        std::optional<std::string> name;
        std::string character;  // the name kept
        bool visible, confirm, flipX;
        double scale;           // -1: as the sheet gives it
        double offsetX, offsetY;
        bool frames;
        std::string anim;
    };
    const Case cases[] = {
        {"fx-full", "fx-full", true, true, true, 1, 15, -40, true, "idle"},
        // Scale 0.5 halves the drawn size and the hitbox; flipX must be exactly true.
        {"fx-half", "fx-half", true, true, false, 0.5, 3, 4, true, "idle"},
        // No scale: drawn at no size.
        {"fx-noscale", "fx-noscale", true, false, false, 0, 0, 0, true, "idle"},
        // A confirm equal to the idle, or matching no frame: no confirm.
        {"fx-sameconfirm", "fx-sameconfirm", true, false, false, 1, 0, 0, true, "idle"},
        {"fx-noframes", "fx-noframes", true, false, false, 1, 0, 0, true, "idle"},
        // No idle_anim or position: no "idle", the first frame, offset 0.
        {"fx-bare", "fx-bare", true, false, false, 1, 0, 0, true, ""},
        // A sheet that does not exist: no frames.
        {"fx-nosheet", "fx-nosheet", true, false, false, 1, 1, 2, false, ""},
        // Missing or broken files: the base bf file under the requested name
        // (the pack's position, 15, -40, plus the 40-pixel margin of its frames).
        {"nobody", "nobody", true, true, false, 1, 55, 0, true, "idle"},
        {"fx-broken", "fx-broken", true, true, false, 1, 55, 0, true, "idle"},
        // Null is bf.
        {std::nullopt, "bf", true, true, false, 1, 55, 0, true, "idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        auto figure = makeRef<MenuCharacter>(100, "gf");
        figure->changeCharacter(c.name);
        ASSERT_TRUE(figure->character);
        EXPECT_EQ(*figure->character, c.character);
        EXPECT_EQ(figure->visible, c.visible);
        EXPECT_EQ(figure->hasConfirmAnimation, c.confirm);
        EXPECT_EQ(figure->animation->exists("confirm"), c.confirm);
        EXPECT_EQ(figure->flipX, c.flipX);
        EXPECT_DOUBLE_EQ(figure->scale->x, c.scale);
        EXPECT_DOUBLE_EQ(figure->scale->y, c.scale);
        EXPECT_DOUBLE_EQ(figure->offset->x, c.offsetX);
        EXPECT_DOUBLE_EQ(figure->offset->y, c.offsetY);
        EXPECT_EQ(figure->frames != nullptr && figure->numFrames() > 0, c.frames);
        EXPECT_EQ(animName(*figure), c.anim);
        EXPECT_DOUBLE_EQ(figure->x, 100);
        EXPECT_DOUBLE_EQ(figure->y, 0);
        if (c.frames && c.scale > 0) EXPECT_DOUBLE_EQ(figure->width, figure->frameWidth * c.scale);
    }
}

TEST_F(MenuCharacterFiles, SameNameEmptyNameAndBack) {
    auto figure = makeRef<MenuCharacter>(0, std::nullopt);
    ASSERT_TRUE(figure->character);
    EXPECT_EQ(*figure->character, "bf");
    FlxG::state->add(figure);
    step(5);
    const int frame = figure->animation->curAnim->curFrame();
    ASSERT_GT(frame, 0);
    // The same name again: no reload, no restart.
    figure->changeCharacter("bf");
    EXPECT_EQ(figure->animation->curAnim->curFrame(), frame);
    // "" hides and forgets the confirm, keeping the sheet.
    auto sheet = figure->frames;
    figure->changeCharacter("");
    EXPECT_FALSE(figure->visible);
    EXPECT_FALSE(figure->hasConfirmAnimation);
    EXPECT_EQ(figure->frames, sheet);
    EXPECT_EQ(*figure->character, "");
    // Another name shows it again.
    figure->changeCharacter("dad");
    EXPECT_TRUE(figure->visible);
    EXPECT_NE(figure->frames, sheet);
    EXPECT_EQ(animName(*figure), "idle");
    EXPECT_FALSE(figure->hasConfirmAnimation);
    EXPECT_EQ(Reflect::getStatic(Type::resolveClass("MenuCharacter"), "DEFAULT_CHARACTER").asString(), "bf");
}

TEST_F(MenuCharacterFiles, WithoutTheBaseFileAMissingCharacterIsHidden) {
    writeTreeFile("assets/images/menucharacters/bf.json", std::nullopt);
    auto figure = makeRef<MenuCharacter>(0, "nobody");
    EXPECT_FALSE(figure->visible);
    EXPECT_EQ(*figure->character, "nobody");
    EXPECT_FALSE(figure->hasConfirmAnimation);
    figure->changeCharacter("gf");
    EXPECT_TRUE(figure->visible);
}

}  // namespace

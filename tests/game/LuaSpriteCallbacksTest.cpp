// Script sprites on a running play state: tags, graphics and colours,
// animations, placement behind or in front of the characters (and behind
// the dead character), the lookups each callback uses with its messages,
// and the deprecated names.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "Boyfriend.h"
#include "ClientPrefs.h"
#include "ModchartSprite.h"
#include "ModchartText.h"
#include "PlayState.h"
#include "RunningPlayState.h"
#include "TambleLua.h"
#include "TraceCapture.h"
#include "core/Reflect.h"
#include "core/ValueMap.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/math/FlxPoint.h"
#include "lua/LuaScriptObjects.h"
#include "openfl/display/BitmapData.h"

namespace {

// Calls the sprite callbacks by name through the script's `call`, which finds them in _G, so that
// arguments and results cross the Lua boundary in both directions. The tests then read what a
// callback left behind on the C++ side: the tag map modchartSprites, the member order of the play
// state or the game-over overlay, and the debug lines found with `shown`. The fixture loads one
// script on the base fixture's play state and turns its debug and deprecation flags on before a
// test starts. Sprites are mostly made with `make` and looked up again with `tagged`.
const char* const kScript = R"(
function debug(on, warnings) luaDebugMode = on luaDeprecatedWarnings = warnings end
function call(name, a, b, c, d, e) return _G[name](a, b, c, d, e) end
)";

class LuaSpriteCallbacksTest : public RunningPlayStateTest {
protected:
    void SetUp() override {
        // The base fixture comes first: the state filled in below and loadScript both come from
        // it.
        RunningPlayStateTest::SetUp();
        host = loadScript("sprites", kScript);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a host
        // without a Lua state.
        ASSERT_NE(host->lua, nullptr);
        host->call("debug", {Value(true), Value(true)});
        // The loop holds pointers to the state's own references, so a new group lands in the state
        // and not in a copy. Groups that exist already are kept.
        for (auto* group : {&state->gfGroup, &state->dadGroup, &state->boyfriendGroup})
            if (!*group) *group = makeRef<FlxSpriteGroup>();
        // Several tests use this sprite as the one reached by field name, in contrast to those
        // reached by tag.
        if (!state->strumLine) state->strumLine = makeRef<FlxSprite>(5, 5);
    }
    void TearDown() override {
        // Released before the base fixture is torn down, the reverse of the order in SetUp.
        host.reset();
        RunningPlayStateTest::TearDown();
    }

    Value call(const std::string& name, std::vector<Value> args = {}) {
        args.insert(args.begin(), Value(name));
        // The Lua `call` takes a name and five arguments, so the list is brought to exactly six
        // values. A shorter list is filled up with empty Values, and anything after the fifth
        // argument would be cut off.
        args.resize(6);
        return host->call("call", args);
    }
    // Looks the tag up exactly as written, without taking dots out, so a test can tell which
    // spelling is the stored key. An unknown tag gives nullptr.
    Ref<ModchartSprite> tagged(const std::string& tag) const {
        return state->modchartSprites->has(Value(tag))
                   ? state->modchartSprites->get(Value(tag)).asObject<ModchartSprite>()
                   : nullptr;
    }
    // Makes a sprite without an image and returns it from the tag map. The callback stores tags
    // without their dots, so the lookup drops them too: "my.sprite" is found as "mysprite".
    Ref<ModchartSprite> make(const std::string& tag, double x = 0, double y = 0) {
        call("makeLuaSprite", {Value(tag), Value(""), Value(x), Value(y)});
        std::string stored = tag;
        stored.erase(std::remove(stored.begin(), stored.end(), '.'), stored.end());
        return tagged(stored);
    }
    // The three character groups, in that order, as the last members.
    void orderGroups(const std::vector<Ref<FlxSpriteGroup>>& order) {
        // All the groups are taken out before the first is put back, so their order at the end
        // depends on `order` alone. The `true` splices the slot out, as in HaxeFlixel, leaving no
        // gap that an add could fill.
        for (const auto& group : order) state->remove(group, true);
        for (const auto& group : order) state->add(group);
    }
    int indexOf(const Ref<FlxBasic>& object) const { return state->members.indexOf(object); }

    std::unique_ptr<TambleLua> host;
    TraceCapture trace;
};

TEST_F(LuaSpriteCallbacksTest, TagRules) {
    // Set before the sprite is made, because the check below reads what creation took from this
    // preference.
    ClientPrefs::globalAntialiasing = false;
    auto dotted = make("my.sprite", 3, 4);
    ASSERT_NE(dotted, nullptr);
    EXPECT_EQ(tagged("my.sprite"), nullptr);
    EXPECT_EQ(tagged("mysprite"), dotted);
    EXPECT_EQ(dotted->x, 3);
    EXPECT_EQ(dotted->y, 4);
    EXPECT_FALSE(dotted->antialiasing);
    EXPECT_EQ(dotted->frames, nullptr);  // no image: no graphic
    // Only creation drops the dots. Adding by the dotted spelling finds no such tag and leaves the
    // sprite off the screen.
    call("addLuaSprite", {Value("my.sprite")});
    EXPECT_FALSE(dotted->wasAdded);
    // The preference is static and would otherwise carry over into later tests.
    ClientPrefs::resetToDefaults();

    // Added twice: once. Removed but kept: added again.
    call("addLuaSprite", {Value("mysprite"), Value(true)});
    call("addLuaSprite", {Value("mysprite"), Value(true)});
    std::size_t count = state->members.size();
    EXPECT_EQ(state->members.snapshot().back(), dotted);
    // The second argument false takes the sprite off the screen but keeps it alive under its tag.
    call("removeLuaSprite", {Value("mysprite"), Value(false)});
    // Had the second add entered the sprite twice, taking out one entry would have left the other
    // here.
    EXPECT_FALSE(state->contains(dotted));
    EXPECT_FALSE(dotted->isDestroyed());
    call("addLuaSprite", {Value("mysprite"), Value(true)});
    EXPECT_EQ(state->members.size(), count);

    // Another script reuses the tag: the old sprite is destroyed and off the screen.
    auto other = loadScript("other", kScript);
    other->call("call", {Value("makeLuaSprite"), Value("mysprite"), Value(""), Value(0), Value(0)});
    // The test's own reference keeps the object in memory, so its destroyed state can still be
    // read after the map has let go of it.
    EXPECT_TRUE(dotted->isDestroyed());
    EXPECT_FALSE(state->contains(dotted));
    EXPECT_NE(tagged("mysprite"), dotted);
    // Without a second argument the removal is final and frees the tag.
    call("removeLuaSprite", {Value("mysprite")});
    EXPECT_EQ(tagged("mysprite"), nullptr);
}

// A sprite that is not put in front goes directly below one of the character groups, and which one
// depends on their order in the state.
TEST_F(LuaSpriteCallbacksTest, BehindTheCharactersAtTheFirstCharacterGroup) {
    auto& gf = state->gfGroup;
    auto& dad = state->dadGroup;
    auto& bf = state->boyfriendGroup;
    // `behind` is the group expected directly above the new sprite.
    struct Case {
        std::vector<Ref<FlxSpriteGroup>> order;
        Ref<FlxSpriteGroup> behind;
    };
    // The four orders agree with one rule: start from the girlfriend's group, take the player's if
    // it comes earlier, and only otherwise the opponent's if that comes earlier. In the third row
    // both come earlier and the player's is taken, although the opponent's is the lowest of all.
    const Case cases[] = {
        {{gf, dad, bf}, gf},
        {{bf, gf, dad}, bf},
        {{dad, bf, gf}, bf},  // the player group before the girlfriend wins over an earlier opponent
        {{dad, gf, bf}, dad},
    };
    int n = 0;
    for (const Case& c : cases) {
        orderGroups(c.order);
        std::string tag = "s" + std::to_string(n++);
        auto sprite = make(tag);
        // Read after the reordering and before the add, since the insertion moves the group up. If
        // the group is at 12, the sprite must land on 12 and the group on 13.
        int expected = indexOf(c.behind);
        call("addLuaSprite", {Value(tag)});
        EXPECT_EQ(indexOf(sprite), expected) << tag;
        EXPECT_EQ(indexOf(c.behind), expected + 1) << tag;
        EXPECT_TRUE(sprite->wasAdded);
    }
    // In front: over everything.
    auto front = make("front");
    call("addLuaSprite", {Value("front"), Value(true)});
    EXPECT_EQ(indexOf(front), static_cast<int>(state->members.size()) - 1);
}

TEST_F(LuaSpriteCallbacksTest, WhileDeadBehindTheDeadCharacterAndGoneAfterRemoval) {
    // The overlay is handled both as a Value, for access by field name, and as a group, for its
    // members.
    Value overlayValue = GameOverInstance::make();
    auto overlay = overlayValue.asObject<FlxGroupBase>();
    ASSERT_NE(overlay, nullptr);
    // Put in ahead of the dead character so that "directly behind it" is a different place from
    // the start of the list.
    auto before = makeRef<FlxSprite>();
    auto dead = makeRef<Boyfriend>(0, 0);
    // Set by field name and read back at once, so a value that did not arrive stops the test here
    // and not at a puzzling index later.
    Reflect::setProperty(overlayValue, "boyfriend", Value(dead));
    ASSERT_EQ(Reflect::getProperty(overlayValue, "boyfriend").asObject(), dead);
    overlay->addMember(before);
    overlay->addMember(dead);
    int deadAt = LuaScriptObjects::indexIn(overlay, dead);
    GameOverInstance::open(overlayValue);
    state->isDead = true;
    auto sprite = make("ghost");
    // Both counts are taken after the sprite is made, so they compare the effect of adding it and
    // nothing else.
    std::size_t stateMembers = state->members.size();
    std::size_t overlayMembers = overlay->memberCount();
    call("addLuaSprite", {Value("ghost")});
    EXPECT_EQ(LuaScriptObjects::indexIn(overlay, sprite), deadAt);
    EXPECT_EQ(LuaScriptObjects::indexIn(overlay, dead), deadAt + 1);
    // The sprite went to the overlay instead of the state, not to both.
    EXPECT_EQ(state->members.size(), stateMembers);
    call("removeLuaSprite", {Value("ghost")});
    EXPECT_EQ(LuaScriptObjects::indexIn(overlay, sprite), -1);
    EXPECT_EQ(overlay->memberCount(), overlayMembers);
    EXPECT_TRUE(sprite->isDestroyed());
    // Put back before TearDown works on the state.
    state->isDead = false;
}

TEST_F(LuaSpriteCallbacksTest, GraphicColoursAndPixels) {
    make("g");
    // Six plain digits get an opaque alpha byte, while text with the 0x prefix is taken as it
    // stands, so "0xFF0000" has alpha 00. The casts are for values above the int32 range:
    // 0xFFFF0000 is compared as -65536.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"FF0000", static_cast<std::int32_t>(0xFFFF0000u)},
        {"0xFF0000", 0x00FF0000},
        {"0x80FF0000", static_cast<std::int32_t>(0x80FF0000u)},
        {"00ff00", static_cast<std::int32_t>(0xFF00FF00u)},
    };
    for (const auto& [colour, argb] : cases) {
        call("makeGraphic", {Value("g"), Value(4), Value(3), Value(colour)});
        EXPECT_EQ(call("getPixelColor", {Value("g"), Value(1), Value(1)}), Value(argb)) << colour;
    }
    EXPECT_EQ(tagged("g")->frameWidth, 4);
    EXPECT_EQ(tagged("g")->frameHeight, 3);
    // A play-state sprite by field name; sizes of 0 or below never crash.
    call("makeGraphic", {Value("strumLine"), Value(0), Value(-5), Value("FFFFFF")});
    EXPECT_NE(state->strumLine->frames, nullptr);
    // A size beyond the renderer's limits is refused by the engine (traced), never allocated.
    call("makeGraphic", {Value("g"), Value(2e9), Value(3e9), Value("FF0000")});
    // Position 5,5 lies outside the 4 x 3 graphic made in the loop. The result is not compared;
    // the call only has to return.
    call("getPixelColor", {Value("g"), Value(5), Value(5)});
    // A missing object reads as 0, which is also the value of a fully transparent black pixel, so
    // a script cannot tell the two apart.
    EXPECT_EQ(call("getPixelColor", {Value("nobody"), Value(0), Value(0)}), Value(0));
    call("makeGraphic", {Value("nobody"), Value(4), Value(4), Value("FFFFFF")});
}

TEST_F(LuaSpriteCallbacksTest, AnimationsFromASparrowSheet) {
    call("makeAnimatedLuaSprite", {Value("letters"), Value("alphabet"), Value(0), Value(0)});
    auto sprite = tagged("letters");
    ASSERT_NE(sprite->frames, nullptr);
    EXPECT_EQ(sprite->animation->curAnim, nullptr);
    call("addAnimationByPrefix", {Value("letters"), Value("a"), Value("A bold"), Value(12)});
    ASSERT_NE(sprite->animation->curAnim, nullptr);  // the first one plays at once
    EXPECT_EQ(sprite->animation->curAnim->name, "a");
    // Four entries make four frames: blanks around a number do not matter, a repeated 2 counts
    // twice, and the "x" that is no number still takes a place.
    call("addAnimationByIndices", {Value("letters"), Value("b"), Value("B bold"), Value(" 2,0, x,2 ")});
    EXPECT_EQ(sprite->animation->curAnim->name, "a");  // only added
    auto b = sprite->animation->getByName("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->numFrames(), 4);
    EXPECT_FALSE(b->looped);
    // "a" is already the current animation, so `true` forces it to start again, here from frame 2.
    call("objectPlayAnimation", {Value("letters"), Value("a"), Value(true), Value(2)});
    EXPECT_EQ(sprite->animation->curAnim->curFrame(), 2);
    // A sprite found by field starts at frame 0.
    state->strumLine->setFrames(sprite->frames);
    call("addAnimationByPrefix", {Value("strumLine"), Value("a"), Value("A bold")});
    call("objectPlayAnimation", {Value("strumLine"), Value("a"), Value(true), Value(2)});
    EXPECT_EQ(state->strumLine->animation->curAnim->curFrame(), 0);
    // Frame types through the same loader; a refused image leaves no frames.
    // (Names are below "images/" of a tree: it takes three ".." to leave it.)
    for (const char* image : {"../../../outside/alphabet", "C:/x", "x/../../../../outside/alphabet"}) {
        // A capture of its own for each image, so that a rejection traced for an earlier one
        // cannot satisfy the check at the end of the round.
        TraceCapture local;
        call("makeAnimatedLuaSprite", {Value("bad"), Value(image), Value(0), Value(0), Value("packer")});
        EXPECT_EQ(tagged("bad")->frames, nullptr) << image;
        call("makeLuaSprite", {Value("bad2"), Value(image), Value(0), Value(0)});
        EXPECT_EQ(tagged("bad2")->frames, nullptr) << image;
        // Loading into an existing sprite is refused in the same way as at creation, and it must
        // not give the sprite frames either.
        call("loadGraphic", {Value("bad2"), Value(image)});
        call("loadFrames", {Value("bad2"), Value(image), Value("sparrow")});
        EXPECT_EQ(tagged("bad2")->frames, nullptr) << image;
        EXPECT_TRUE(local.contains("Rejected path: ")) << image;
    }
}

// What each callback finds, and what it says when it finds nothing.
TEST_F(LuaSpriteCallbacksTest, LookupKindsAndTheirMessages) {
    make("spr");
    call("makeLuaText", {Value("txt"), Value("t"), Value(0), Value(0), Value(0)});
    // The four flags follow the order of the names tried below: a sprite tag, a play-state field,
    // a text tag and a camera field.
    struct Case {
        const char* callback;
        std::vector<Value> extra;
        bool sprite, field, text, camera;  // found for each kind of name
        const char* missing;                // message for a name not found (or "")
    };
    // Only screenCenter and setObjectCamera reach texts, and none of the seven takes a camera. An
    // empty message means that the callback's silence or speech is not checked.
    const Case cases[] = {
        {"setGraphicSize", {Value(10), Value(10)}, true, true, false, false, "Couldnt find object: "},
        {"scaleObject", {Value(2), Value(2)}, true, true, false, false, "Couldnt find object: "},
        {"updateHitbox", {}, true, true, false, false, "Couldnt find object: "},
        {"screenCenter", {Value("x")}, true, true, true, false, "Object %s doesn't exist!"},
        {"setObjectCamera", {Value("hud")}, true, true, true, false, "Object %s doesn't exist!"},
        {"setBlendMode", {Value("add")}, true, true, false, false, "Object %s doesn't exist!"},
        {"setScrollFactor", {Value(0.5), Value(0.5)}, true, true, false, false, ""},
    };
    for (const Case& c : cases) {
        // "nobody" is the control: it is found by none of the callbacks.
        const std::pair<const char*, bool> names[] = {
            {"spr", c.sprite}, {"strumLine", c.field}, {"txt", c.text}, {"camHUD", c.camera}, {"nobody", false}};
        for (const auto& [name, found] : names) {
            SCOPED_TRACE(std::string(c.callback) + " " + name);
            std::vector<Value> args{Value(name)};
            args.insert(args.end(), c.extra.begin(), c.extra.end());
            // Builds the full message in one of two ways. A "%s" is replaced by the name, as in
            // "Object nobody doesn't exist!"; otherwise the name is appended, as in "Couldnt find
            // object: nobody".
            std::string message = c.missing;
            if (auto at = message.find("%s"); at != std::string::npos)
                message.replace(at, 2, name);
            else if (!message.empty())
                message += name;
            Value result = call(c.callback, args);
            if (std::string(c.callback) == "setObjectCamera" || std::string(c.callback) == "setBlendMode")
                EXPECT_EQ(result, Value(found));
            // Checked in both directions: a name that is found must not have produced the message.
            if (!message.empty()) EXPECT_EQ(shown(message), !found);
        }
    }
    // Their effects on a script sprite.
    auto sprite = tagged("spr");
    // These values were left by the loop above, which ran each callback on "spr" once.
    EXPECT_EQ(sprite->blend, BlendMode::ADD);
    EXPECT_EQ(sprite->scrollFactor->x, 0.5);
    // The list is reached through a pointer, so it is checked before it is dereferenced.
    ASSERT_NE(sprite->ownCameras(), nullptr);
    EXPECT_EQ(*sprite->ownCameras(), std::vector<Ref<FlxCamera>>{state->camHUD});
    // The loop passed 0.5 for "txt" as well; the 0 shows that setScrollFactor left the text alone.
    EXPECT_EQ(state->modchartTexts->get(Value("txt")).asObject<ModchartText>()->scrollFactor->x, 0);  // texts: no SOF
}

TEST_F(LuaSpriteCallbacksTest, CentringAndOverlaps) {
    auto sprite = make("c");
    call("makeGraphic", {Value("c"), Value(100), Value(50), Value("FFFFFF")});
    // Each row has the axes and the x and y expected afterwards. An axis that is not named keeps
    // its start value, 7 for y or 0 for x. Blanks and case do not matter, and both a missing value
    // and "both" centre on the two axes. On a screen 1280 wide, the sprite of width 100 would go
    // to x = 590.
    const std::tuple<Value, double, double> cases[] = {
        {Value(" X "), (FlxG::width - 100) / 2.0, 7}, {Value("y"), 0, (FlxG::height - 50) / 2.0},
        {Value(), (FlxG::width - 100) / 2.0, (FlxG::height - 50) / 2.0}, {Value("both"), (FlxG::width - 100) / 2.0,
                                                                           (FlxG::height - 50) / 2.0}};
    for (const auto& [axes, x, y] : cases) {
        // Starts x at 0 for the "y" row, which expects x unchanged, and at 3 elsewhere, so that
        // centring has to move it.
        sprite->x = axes.toString() == "y" ? 0 : 3;
        sprite->y = 7;
        call("screenCenter", {Value("c"), axes});
        EXPECT_EQ(sprite->x, x) << axes.toString();
        EXPECT_EQ(sprite->y, y) << axes.toString();
    }
    auto other = make("o");
    call("makeGraphic", {Value("o"), Value(10), Value(10), Value("FFFFFF")});
    // Five pixels in from the corner, the 10 x 10 sprite lies wholly inside the 100 x 50 one. At
    // 500 it is beyond the right edge.
    other->x = sprite->x + 5;
    other->y = sprite->y + 5;
    EXPECT_EQ(call("objectsOverlap", {Value("c"), Value("o")}), Value(true));
    other->x = sprite->x + 500;
    EXPECT_EQ(call("objectsOverlap", {Value("c"), Value("o")}), Value(false));
    EXPECT_EQ(call("objectsOverlap", {Value("c"), Value("nobody")}), Value(false));
}

TEST_F(LuaSpriteCallbacksTest, DeprecatedNamesWarnOnlyWithBothFlagsAndStillWork) {
    make("old");
    struct Flags {
        bool debug, warnings;
    };
    int n = 0;
    // Covers all four combinations of the two flags; only the last one may warn.
    for (const Flags f : {Flags{false, false}, Flags{true, false}, Flags{false, true}, Flags{true, true}}) {
        SCOPED_TRACE(testing::Message() << f.debug << f.warnings);
        host->call("debug", {Value(f.debug), Value(f.warnings)});
        bool warns = f.debug && f.warnings;
        // Runs through 2, 3, 4 and 5, so a call that did nothing would leave the previous round's
        // value and fail.
        double scale = 1 + ++n;
        call("scaleLuaSprite", {Value("old"), Value(scale), Value(scale)});
        EXPECT_EQ(tagged("old")->scale->x, scale);
        EXPECT_EQ(shown("scaleLuaSprite is deprecated! Use scaleObject instead"), warns);
        // The property name is a path: it goes through the sprite's scale point to its y.
        call("setPropertyLuaSprite", {Value("old"), Value("scale.y"), Value(9)});
        EXPECT_EQ(tagged("old")->scale->y, 9);
        EXPECT_EQ(call("getPropertyLuaSprite", {Value("old"), Value("scale.y")}), Value(9));
        // Cleared so that each round sees only its own lines, and so that the deprecation messages
        // checked after the loop come from the calls made there.
        state->luaDebugGroup->clear();
    }
    // The other names, and their messages for a missing tag.
    host->call("debug", {Value(true), Value(true)});
    call("luaSpriteMakeGraphic", {Value("old"), Value(2), Value(2), Value("0000FF")});
    EXPECT_EQ(call("getPixelColor", {Value("old"), Value(0), Value(0)}), Value(static_cast<std::int32_t>(0xFF0000FFu)));
    call("setLuaSpriteScrollFactor", {Value("old"), Value(0.25), Value(0.75)});
    EXPECT_EQ(tagged("old")->scrollFactor->y, 0.75);
    EXPECT_EQ(call("setLuaSpriteCamera", {Value("old"), Value("other")}), Value(true));
    EXPECT_EQ(*tagged("old")->ownCameras(), std::vector<Ref<FlxCamera>>{state->camOther});
    // setObjectCamera accepts this same field name, so the old callback cannot simply be replaced
    // by it where a script relies on the refusal.
    EXPECT_EQ(call("setLuaSpriteCamera", {Value("strumLine"), Value("hud")}), Value(false));  // tags only
    EXPECT_TRUE(shown("Lua sprite with tag: strumLine doesn't exist!"));
    // A missing tag gives two messages, the deprecation and the failed lookup.
    call("setPropertyLuaSprite", {Value("ghost"), Value("x"), Value(1)});
    EXPECT_TRUE(shown("Lua sprite with tag: ghost doesn't exist!"));
    EXPECT_TRUE(shown("setPropertyLuaSprite is deprecated! Use setProperty instead"));
    // Reading from a missing tag gives an empty value.
    EXPECT_EQ(call("getPropertyLuaSprite", {Value("ghost"), Value("x")}), Value());
    call("luaSpritePlayAnimation", {Value("ghost"), Value("a")});
    EXPECT_TRUE(shown("luaSpritePlayAnimation is deprecated! Use objectPlayAnimation instead"));
}

}  // namespace

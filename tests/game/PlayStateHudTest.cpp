// The play state's HUD as creation builds it: places, looks and visibility
// under the settings, the overlay images of the mod's stages and the HUD
// camera.
#include <gtest/gtest.h>

#include "AttachedSprite.h"
#include "Boyfriend.h"
#include "flixel/system/FlxCameraFrontEnd.h"
#include "HealthIcon.h"
#include "NoteSplash.h"
#include "PlaySceneFixture.h"
#include "StrumNote.h"
#include "flixel/FlxCamera.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxBar.h"

namespace {

// Starts the play state under one setting or stage at a time and reads the finished HUD back
// through the state's fields. Creation takes in the settings and the song's stage, so a test
// changes these first and builds the state afterwards. The first test checks the layout without
// touching a setting; the other two walk tables and build a new state for each row through
// restart(). Many expected positions are written relative to a neighbouring object, so they follow
// a change in that object's place.
class PlayStateHudTest : public PlaySceneFixture {
protected:
    // Replaces a state that may already be running. The old driver goes first, and the log is
    // emptied before the new state gets it, so events of the previous row are not carried over.
    // Settings and song stay as they are: the caller sets them before this call.
    void restart() {
        driver.reset();
        log.clear();
        state = makeRef<RecordingPlayState>(log);
        start();
    }
};

TEST_F(PlayStateHudTest, DefaultLayout) {
    start();
    auto& s = *state;
    // With a width of 1280 this is STRUM_X + 640 - 248, so STRUM_X + 392.
    EXPECT_DOUBLE_EQ(s.timeTxt->x, PlayState::STRUM_X + FlxG::width / 2.0 - 248);
    EXPECT_DOUBLE_EQ(s.timeTxt->y, 19);
    EXPECT_EQ(s.timeTxt->size(), 32);
    EXPECT_EQ(s.timeTxt->alignment(), "center");
    EXPECT_EQ(s.timeTxt->borderStyle(), FlxTextBorderStyle::OUTLINE);
    EXPECT_DOUBLE_EQ(s.timeTxt->borderSize(), 2);
    // The OR forces the alpha byte on, so the check compares red, green and blue alone: 0x00000000
    // and 0xFF000000 both pass as black.
    EXPECT_EQ(s.timeTxt->borderColor() | 0xFF000000u, 0xFF000000u);
    EXPECT_EQ(s.timeTxt->font(), "assets/fonts/vcr.ttf");
    // The text starts hidden through its alpha while its visible flag stays true. The "Disabled"
    // setting below works the other way, through the flag.
    EXPECT_DOUBLE_EQ(s.timeTxt->alpha(), 0);
    EXPECT_TRUE(s.timeTxt->visible);
    EXPECT_TRUE(s.updateTime);

    EXPECT_DOUBLE_EQ(s.timeBarBG->x, s.timeTxt->x);
    EXPECT_DOUBLE_EQ(s.timeBarBG->y, s.timeTxt->y + s.timeTxt->height / 4);
    EXPECT_EQ(s.timeBarBG->color(), 0xFF000000u);
    EXPECT_EQ(s.timeBarBG->sprTracker, s.timeBar);
    // The background follows the bar at -4, which matches the bar's own place 4 to the right of
    // it. A different offset would make the background jump once tracking begins.
    EXPECT_DOUBLE_EQ(s.timeBarBG->xAdd, -4);
    EXPECT_DOUBLE_EQ(s.timeBar->x, s.timeBarBG->x + 4);
    // 8 less than the background leaves 4 on each side; toInt32 drops a fraction, as the bar's
    // width is a whole number.
    EXPECT_EQ(s.timeBar->width, toInt32(s.timeBarBG->width - 8));
    EXPECT_EQ(s.timeBar->numDivisions, 800);
    EXPECT_DOUBLE_EQ(s.timeBar->max(), 1);
    // A later index is drawn later, so the order from back to front is background, bar, text.
    EXPECT_EQ(s.indexOf(s.timeTxt), s.indexOf(s.timeBar) + 1);  // the text above its bar
    EXPECT_EQ(s.indexOf(s.timeBar), s.indexOf(s.timeBarBG) + 1);

    ASSERT_EQ(s.grpNoteSplashes->length(), 1);
    EXPECT_DOUBLE_EQ(s.grpNoteSplashes->members[0]->alpha(), 0);
    EXPECT_EQ(s.strumLineNotes->length(), 8);  // built by the countdown creation starts
    EXPECT_TRUE(s.contains(s.strumLineNotes));
    // This group is not a member of the state itself, so the state does not update or draw it
    // directly.
    EXPECT_FALSE(s.contains(s.playerStrums));

    EXPECT_DOUBLE_EQ(s.healthBarBG->y, FlxG::height * 0.89);
    EXPECT_DOUBLE_EQ(s.healthBarBG->x, (FlxG::width - s.healthBarBG->width) / 2);
    EXPECT_EQ(s.healthBarBG->sprTracker, s.healthBar);
    EXPECT_EQ(s.healthBar->fillDirection, FlxBarFillDirection::RIGHT_TO_LEFT);
    EXPECT_DOUBLE_EQ(s.healthBar->max(), 2);
    // Health 1 of at most 2, so the bar starts half full.
    EXPECT_DOUBLE_EQ(s.healthBar->value(), 1);
    EXPECT_DOUBLE_EQ(s.healthBar->y, s.healthBarBG->y + 4);
    EXPECT_TRUE(s.iconP1->isPlayer);
    EXPECT_FALSE(s.iconP2->isPlayer);
    EXPECT_DOUBLE_EQ(s.iconP1->y, s.healthBar->y - 75);
    EXPECT_DOUBLE_EQ(s.iconP2->y, s.healthBar->y - 75);

    EXPECT_DOUBLE_EQ(s.scoreTxt->y, s.healthBarBG->y + 36);
    EXPECT_DOUBLE_EQ(s.scoreTxt->fieldWidth(), FlxG::width);
    EXPECT_EQ(s.scoreTxt->font(), "assets/fonts/smw.ttf");
    EXPECT_EQ(s.scoreTxt->size(), 20);
    EXPECT_DOUBLE_EQ(s.scoreTxt->borderSize(), 1.25);
    EXPECT_EQ(s.botplayTxt->text(), "BOTPLAY");
    EXPECT_FALSE(s.botplayTxt->visible);
    EXPECT_DOUBLE_EQ(s.botplayTxt->y, s.timeBarBG->y + 55);
    EXPECT_EQ(s.subs->font(), "assets/fonts/arcade.TTF");
    // The text is already set at creation, although the object stays invisible.
    EXPECT_EQ(s.subs->text(), "Haha!\nIt's-a hammer time!");
    EXPECT_FALSE(s.subs->visible);
    EXPECT_TRUE(s.contains(s.poisonGroup));
    // A scroll factor of 0 keeps the texts in place when their camera scrolls.
    for (const Ref<FlxText>& text : {s.timeTxt, s.scoreTxt, s.botplayTxt, s.subs}) {
        EXPECT_DOUBLE_EQ(text->scrollFactor->x, 0);
        EXPECT_DOUBLE_EQ(text->scrollFactor->y, 0);
    }

    // Every HUD object draws on the HUD camera only; the scene on the game camera.
    const std::vector<Ref<FlxBasic>> hud{s.gameboyborder, s.strumLineNotes, s.grpNoteSplashes, s.notes,
                                         s.healthBar,     s.healthBarBG,    s.iconP1,          s.iconP2,
                                         s.scoreTxt,      s.botplayTxt,     s.subs,            s.timeBar,
                                         s.timeBarBG,     s.timeTxt,        s.lines,           s.line,
                                         s.tvborder,      s.poisonGroup,    s.balck,           s.white};
    // The whole camera list is compared, so a second camera on an object fails too. The overlay
    // images are checked even if the stage did not add them.
    for (const auto& object : hud) EXPECT_EQ(object->getCameras(), std::vector<Ref<FlxCamera>>{s.camHUD});
    EXPECT_EQ(s.boyfriend->getCameras(), std::vector<Ref<FlxCamera>>{s.camGame});
    EXPECT_EQ(s.luaDebugGroup->getCameras(), std::vector<Ref<FlxCamera>>{s.camOther});
    // The top byte is the alpha. At 0 the camera's background lets the cameras drawn before it
    // show through.
    EXPECT_EQ(s.camHUD->bgColor >> 24, 0u);
    EXPECT_EQ(s.camOther->bgColor >> 24, 0u);
    // Cameras are drawn in list order: the game at the back, then the HUD, then camOther on top.
    EXPECT_EQ(FlxG::cameras->list, (std::vector<Ref<FlxCamera>>{s.camGame, s.camHUD, s.camOther}));
}

TEST_F(PlayStateHudTest, SettingsTable) {
    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<void(PlayState&)> check;
    };
    const std::vector<Case> cases = {
        {"time bar disabled",
         [] { ClientPrefs::timeBarType = "Disabled"; },
         [](PlayState& s) {
             // The casts bring text, sprite and bar to one base type so that one list can hold
             // them.
             for (const Ref<FlxSprite>& o : {Ref<FlxSprite>(s.timeTxt), Ref<FlxSprite>(s.timeBarBG),
                                            Ref<FlxSprite>(s.timeBar)}) {
                 EXPECT_TRUE(s.contains(o));
                 EXPECT_FALSE(o->visible);
             }
             EXPECT_FALSE(s.updateTime);
         }},
        {"song name",
         [] { ClientPrefs::timeBarType = "Song Name"; },
         [](PlayState& s) {
             EXPECT_EQ(s.timeTxt->text(), "Fixture Song");
             EXPECT_EQ(s.timeTxt->size(), 24);
             EXPECT_DOUBLE_EQ(s.timeTxt->y, 22);
             EXPECT_DOUBLE_EQ(s.timeBarBG->x, s.timeTxt->x);  // the bar stays where it was placed
         }},
        {"hidden HUD",
         [] { ClientPrefs::hideHud = true; },
         [](PlayState& s) {
             for (const Ref<FlxSprite>& o : {Ref<FlxSprite>(s.healthBar), Ref<FlxSprite>(s.healthBarBG),
                                            Ref<FlxSprite>(s.iconP1), Ref<FlxSprite>(s.iconP2),
                                            Ref<FlxSprite>(s.scoreTxt)})
                 EXPECT_FALSE(o->visible);
             // The time bar does not follow this setting; it has its own, timeBarType.
             EXPECT_TRUE(s.timeBar->visible);
         }},
        {"down scroll",
         [] { ClientPrefs::downScroll = true; },
         [](PlayState& s) {
             EXPECT_DOUBLE_EQ(s.healthBarBG->y, FlxG::height * 0.11);
             EXPECT_DOUBLE_EQ(s.timeTxt->y, FlxG::height - 44);
             EXPECT_DOUBLE_EQ(s.timeBarBG->y, s.timeTxt->y + s.timeTxt->height / 4);
             // Under down scroll the bar sits near the bottom edge, so this text goes 78 above it
             // instead of 55 below.
             EXPECT_DOUBLE_EQ(s.botplayTxt->y, s.timeBarBG->y - 78);
             EXPECT_DOUBLE_EQ(s.subs->y, s.timeBarBG->y - 128);
         }},
        {"half-transparent health bar",
         [] { ClientPrefs::healthBarAlpha = 0.5; },
         [](PlayState& s) {
             EXPECT_DOUBLE_EQ(s.healthBar->alpha(), 0.5);
             EXPECT_DOUBLE_EQ(s.iconP1->alpha(), 0.5);
             EXPECT_DOUBLE_EQ(s.iconP2->alpha(), 0.5);
             // The setting reaches the bar and both icons, while the background stays opaque.
             EXPECT_DOUBLE_EQ(s.healthBarBG->alpha(), 1);
         }},
        {"bot play",
         [] { ClientPrefs::gameplaySettings->set("botplay", true); },
         [](PlayState& s) { EXPECT_TRUE(s.botplayTxt->visible); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The defaults come back before each row, otherwise "hidden HUD" would still apply in
        // "down scroll". The row's setting must then be in place before restart() builds the
        // state.
        ClientPrefs::resetToDefaults();
        c.set();
        restart();
        c.check(*state);
    }
}

TEST_F(PlayStateHudTest, OverlayImagesExistEverywhereAndShowOnTheirStages) {
    struct Case {
        const char* stage;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"dancingguy", {"lines", "line", "gameboyborder"}},
        {"jumperr", {"balck", "white"}},
        {"ashenmoor", {"lines", "line", "tvborder"}},
        {"stage", {}},
        {"Jumperr", {}},  // the stage id is compared exactly
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        PlayState::SONG = chart("Fixture Song", c.stage);
        restart();
        auto& s = *state;
        const std::vector<std::pair<std::string, Ref<FlxSprite>>> overlays = {
            {"lines", s.lines},         {"line", s.line},   {"tvborder", s.tvborder},
            {"gameboyborder", s.gameboyborder}, {"balck", s.balck}, {"white", s.white}};
        std::vector<std::string> shown;
        for (const auto& [name, sprite] : overlays) {
            // Each image has to exist on every stage listed; what differs is whether it was added
            // to the state. ASSERT ends the test here, before a null sprite is used.
            ASSERT_NE(sprite, nullptr) << name;
            if (s.contains(sprite)) shown.push_back(name);
        }
        std::vector<std::string> expected = c.shown;
        // Both lists are sorted because the rows name the images in another order than the
        // overlays are walked.
        std::sort(expected.begin(), expected.end());
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, expected);
        // Above the HUD texts.
        for (const auto& name : c.shown)
            for (const auto& [other, sprite] : overlays)
                if (other == name) EXPECT_GT(s.indexOf(sprite), s.indexOf(s.subs));
    }
    // Sizes and places: 0.68 of the width, centred; the scan line starts below.
    auto& s = *state;
    // This is the state of the last row, "Jumperr", where no overlay was added. The images are
    // still built with their alpha, size and place, so they can be read here.
    EXPECT_DOUBLE_EQ(s.lines->alpha(), 0.2);
    EXPECT_DOUBLE_EQ(s.tvborder->alpha(), 1);
    EXPECT_DOUBLE_EQ(s.balck->alpha(), 0);
    EXPECT_DOUBLE_EQ(s.line->y, 800);
    EXPECT_DOUBLE_EQ(s.line->x, (FlxG::width - s.line->width) / 2);
    // The target width is cut to a whole number before it becomes a scale: a frame 1001 wide gives
    // 680.68, then 680, and a scale of 680 / 1001, slightly under 0.68.
    EXPECT_DOUBLE_EQ(s.lines->scale->x, toInt32(s.lines->frameWidth * 0.68) / double(s.lines->frameWidth));
    EXPECT_DOUBLE_EQ(s.balck->scale->x, 1);
}

}  // namespace

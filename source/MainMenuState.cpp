/*
 * Runs the main menu. create builds the cameras, backgrounds, hand and items from optionShit,
 * restores the selection and may award the clock achievement; update then turns input into a new
 * selection, a confirmation or a switch of screen. curSelected ties the parts together, as it is
 * matched against each item's ID and used as an index into menuItems. selectedSomethin shuts off
 * input once a screen has been chosen. changeItem sets the target camFollow, update eases
 * camFollowPos towards it, and the camera follows camFollowPos.
 */
#include "MainMenuState.h"

#include <algorithm>

#include "AchievementObject.h"
#include "Achievements.h"
#include "ClientPrefs.h"
#include "CoolUtil.h"
#include "CreditsState.h"
#include "DiscordClient.h"
#include "FreeplayState.h"
#include "FuckYouDreeLmao.h"
#include "LoadingState.h"
#include "Paths.h"
#include "StoryMenuState.h"
#include "TitleState.h"
#include "WeekData.h"
#include "core/ClassBuilder.h"
#include "core/Trace.h"
#include "core/ValueArray.h"
#include "editors/MasterEditorMenu.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/effects/FlxFlicker.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxCameraFrontEnd.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"
#include "options/OptionsState.h"
#include "sys/Date.h"

std::string MainMenuState::vexelEngineVersion = "0.5.2h";
int MainMenuState::curSelected = 0;
std::string MainMenuState::donatePageUrl = "https://ashenmoor-lullcrest.example/download";

namespace {

MainMenuState::LocalClock readLocalClock() {
    Date now = Date::now();
    return {now.getDay(), now.getHours()};
}

// Shorter lists are laid out as if they had this many items, so their first row stays at 108 - 2 *
// 100 = -92.
constexpr int MIN_LISTED_ITEMS = 4;

}  // namespace

std::function<MainMenuState::LocalClock()> MainMenuState::localClock = readLocalClock;

REFLECT_CLASS(MainMenuState, "MainMenuState", MusicBeatState) {
    c.staticField("vexelEngineVersion", &MainMenuState::vexelEngineVersion);
    c.staticField("curSelected", &MainMenuState::curSelected);
    c.field("menuItems", &MainMenuState::menuItems);
    c.field("thingCursor", &MainMenuState::thingCursor);
    c.field("camGame", &MainMenuState::camGame);
    c.field("camAchievement", &MainMenuState::camAchievement);
    c.field("optionShit", &MainMenuState::optionShit);
    c.field("camFollow", &MainMenuState::camFollow);
    c.field("camFollowPos", &MainMenuState::camFollowPos);
    c.field("debugKeys", &MainMenuState::debugKeys);
    c.field("selectedSomethin", &MainMenuState::selectedSomethin);
    c.method("changeItem", &MainMenuState::changeItem, {0});
    c.method("giveAchievement", &MainMenuState::giveAchievement);
}

MainMenuState::MainMenuState() : thingCursor(makeRef<FlxSprite>(425, 100)) {}

bool MainMenuState::clockAchievementDue(int weekday, int hour, bool alreadyUnlocked) {
    return weekday == 5 && hour >= 18 && !alreadyUnlocked;
}

// Five items give 0.535 and six give 1.07, so longer lists travel further with the camera. With
// four or fewer the factor is 0 and the items stay fixed on the screen.
double MainMenuState::itemScroll() const {
    int count = static_cast<int>(optionShit.size());
    return count >= 5 ? 0.535 * (count - 4) : 0;
}

void MainMenuState::create() {
    WeekData::loadTheFirstEnabledMod();
    DiscordClient::changePresence("In the Menus", std::nullopt);

    debugKeys.clear();
    ArrayRef editorKeys = ClientPrefs::copyKey(ClientPrefs::keyBind("debug_1"));
    for (const Value& key : *editorKeys)
        if (key.isNumber()) debugKeys.push_back(key.toInt());

    camGame = makeRef<FlxCamera>();
    camAchievement = makeRef<FlxCamera>();
    // Clears the alpha byte and keeps the colour, so that this camera, which lies over camGame,
    // does not hide the menu.
    camAchievement->bgColor &= 0x00FFFFFF;
    // reset drops the cameras there were, so it has to come before the achievement camera is
    // added. The false below keeps that camera out of the default draw targets: menu objects go to
    // camGame alone.
    FlxG::cameras->reset(camGame);
    FlxG::cameras->add(camAchievement, false);
    FlxG::cameras->setDefaultDrawTarget(camGame, true);

    persistentUpdate = true;
    persistentDraw = true;

    const int count = static_cast<int>(optionShit.size());
    // Five items give 0.25 - 0.05 = 0.2; from seven items on the floor of 0.1 holds, so the
    // backgrounds keep moving a little.
    const double yScroll = std::max(0.25 - 0.05 * (count - 4), 0.1);
    auto background = [&](const char* image, double scale) {
        auto layer = makeRef<FlxSprite>(0, 0, Paths::image(image));
        layer->scrollFactor->set(0, yScroll);
        layer->scale->set(scale, scale);
        // screenCenter measures the hitbox, so the hitbox must take in the new scale first.
        layer->updateHitbox();
        layer->screenCenter();
        layer->antialiasing = ClientPrefs::globalAntialiasing;
        add(layer);
    };
    background("mainmenu/menubgdx", 1.4);
    background("mainmenu/menubgdx2", 1.3);

    camFollow = makeRef<FlxObject>(0, 0, 1, 1);
    camFollowPos = makeRef<FlxObject>(0, 0, 1, 1);
    add(camFollow);
    add(camFollowPos);

    thingCursor->scale->set(0.35, 0.35);
    thingCursor->setFrames(Paths::getSparrowAtlas("mainmenu/hand", "preload"));
    thingCursor->scrollFactor->set(0, 0);
    thingCursor->antialiasing = ClientPrefs::globalAntialiasing;
    thingCursor->animation->addByPrefix("hand", "hand thing", 12, true);
    thingCursor->animation->play("hand");
    add(thingCursor);
    thingCursor->updateHitbox();

    menuItems = makeRef<FlxTypedGroup<FlxSprite>>();
    add(menuItems);
    const double scroll = itemScroll();
    for (int i = 0; i < count; ++i) {
        // Rows lie 200 apart, and each item beyond four moves the column up by 100. Five items
        // start at 108 - 3 * 100 = -192 and end at 608.
        double y = 108 - (std::max(count, MIN_LISTED_ITEMS) - 2) * 100 + 200 * i;
        auto item = makeRef<FlxSprite>(655, y, Paths::image("mainmenu/menu_" + optionShit[i]));
        item->scale->set(0.85, 0.85);
        item->ID = i;
        menuItems->add(item);
        item->scrollFactor->set(0, scroll);
        item->antialiasing = ClientPrefs::globalAntialiasing;
        item->updateHitbox();
    }
    // curSelected outlives the menu and is open to scripts, so it may not fit the list. It is
    // brought into range before it is used as an index below.
    if (curSelected < 0 || curSelected >= count) curSelected = 0;
    // The hand takes the items' factor in place of the 0 set above, so that it stays level with
    // the selected item as the camera moves.
    thingCursor->scrollFactor->set(0, scroll);
    if (count > 0) thingCursor->y = menuItems->members[curSelected]->y;

    // A lerp of 1 makes the camera stick to camFollowPos; the glide comes from update.
    camGame->follow(camFollowPos, FlxCameraFollowStyle::LOCKON, 1);

    // A step of 0 keeps the selection and aims camFollow at it.
    changeItem();

    Achievements::loadAchievements();
    // With no clock function set, weekday 0 and hour 0 are used, for which the achievement is not
    // due.
    LocalClock clock = localClock ? localClock() : LocalClock{};
    if (clock.weekday == 5 && clock.hour >= 18) {
        int row = Achievements::getAchievementIndex(CLOCK_ACHIEVEMENT);
        std::string tag = CLOCK_ACHIEVEMENT;
        // The tag to unlock is the third column of the achievement's row. CLOCK_ACHIEVEMENT itself
        // is used when there is no such row or the column holds no text.
        if (row >= 0 && Achievements::achievementsStuff && Achievements::achievementsStuff->at(row).isArray()) {
            const Value& column = Achievements::achievementsStuff->at(row).asArray()->at(2);
            if (column.isString()) tag = column.asString();
        }
        if (clockAchievementDue(clock.weekday, clock.hour, Achievements::isAchievementUnlocked(tag))) {
            // The unlock is entered in the map first, so the popup and the save both run with it
            // in place.
            Achievements::achievementsMap->set(tag, true);
            giveAchievement();
            ClientPrefs::saveSettings();
        }
    }

    MusicBeatState::create();
}

// Shows the popup on camAchievement, plays the sound and traces; the unlock is entered by create
// before this call, not here.
void MainMenuState::giveAchievement() {
    add(AchievementObject::create(CLOCK_ACHIEVEMENT, camAchievement));
    FlxG::sound->play(Paths::sound("confirmMenu"), 0.7);
    Log::trace(std::string("Giving achievement \"") + CLOCK_ACHIEVEMENT + "\"");
}

// Moves the selection by huh and wraps to the far end, not by remainder: with five items, 4 + 1
// and 4 + 3 both give 0, and 0 - 1 gives 4. Does nothing for an empty list or before create has
// made menuItems.
void MainMenuState::changeItem(int huh) {
    const int count = static_cast<int>(optionShit.size());
    if (count == 0 || !menuItems) return;
    curSelected += huh;
    if (curSelected >= count) curSelected = 0;
    if (curSelected < 0) curSelected = count - 1;

    menuItems->forEach([&](const Ref<FlxSprite>& item) {
        // Run for unselected items too, as it undoes the offset that centerOffsets gave the item
        // selected before.
        item->updateHitbox();
        thingCursor->updateHitbox();
        if (item->ID != curSelected) return;
        // Lists longer than four aim the camera above the item's middle, by 40 pixels for five
        // items.
        double raise = count > 4 ? count * 8 : 0;
        Ref<FlxPoint> middle = item->getGraphicMidpoint();
        camFollow->setPosition(middle->x, middle->y - raise);
        item->centerOffsets();
    });
}

Ref<FlxState> MainMenuState::screenFor(const std::string& item) {
    if (item == "story") return makeRef<StoryMenuState>();
    if (item == "freeplay") return makeRef<FreeplayState>();
    if (item == "booklet") return makeRef<FuckYouDreeLmao>();
    // Options go through getNextState so that the asset level is set as well; false leaves the
    // music playing.
    if (item == "options") return LoadingState::getNextState(makeRef<OptionsState>(), false);
    if (item == "credits") return makeRef<CreditsState>();
    return nullptr;
}

bool MainMenuState::debugKeyPressed() const {
    if (!FlxG::keys) return false;
    return std::any_of(debugKeys.begin(), debugKeys.end(), [](int key) { return FlxG::keys->justPressed(key); });
}

void MainMenuState::update(double elapsed) {
    Ref<FlxSound> music = FlxG::sound ? FlxG::sound->music : nullptr;
    // Quiet music gains 0.5 per second until it reaches 0.8, which takes 1.6 seconds from silence.
    // The last step may pass 0.8 a little, and the clamp bounds it at 1.
    if (music && music->volume() < 0.8) music->setVolume(std::clamp(music->volume() + 0.5 * elapsed, 0.0, 1.0));

    if (camFollowPos && camFollow) {
        // The share of the remaining distance covered in this frame: 0.125 at 60 frames per
        // second. The clamp stops a long frame from overshooting; from about 0.133 seconds on, the
        // target is reached in one step.
        double lerp = std::clamp(elapsed * 7.5, 0.0, 1.0);
        camFollowPos->setPosition(camFollowPos->x + (camFollow->x - camFollowPos->x) * lerp,
                                  camFollowPos->y + (camFollow->y - camFollowPos->y) * lerp);
    }

    Ref<Controls> input = controls();
    if (!selectedSomethin && input && menuItems) {
        auto moveTo = [&](int step) {
            FlxG::sound->play(Paths::sound("scrollMenu"));
            changeItem(step);
            // changeItem leaves the hand where it is, so the hand is moved here, after curSelected
            // has wrapped.
            thingCursor->y = menuItems->members[curSelected]->y;
        };
        if (input->UI_UP_P()) moveTo(-1);
        if (input->UI_DOWN_P()) moveTo(1);
        if (input->BACK()) {
            selectedSomethin = true;
            FlxG::sound->play(Paths::sound("cancelMenu"));
            MusicBeatState::switchState(makeRef<TitleState>());
        }
        if (input->ACCEPT()) {
            // "donate" opens its page in the browser and leaves the menu taking input, while other
            // items lock it. The editor keys count only in a frame without ACCEPT.
            if (optionShit[curSelected] == "donate") CoolUtil::browserLoad(donatePageUrl);
            else confirmSelection();
        } else if (debugKeyPressed()) {
            selectedSomethin = true;
            MusicBeatState::switchState(makeRef<MasterEditorMenu>());
        }
    }

    MusicBeatState::update(elapsed);
}

void MainMenuState::confirmSelection() {
    selectedSomethin = true;
    FlxG::sound->play(Paths::sound("confirmMenu"));

    TweenOptions slide;
    slide.ease = FlxEase::sineOut;
    FlxTween::tween(thingCursor, {{"x", -600.0}}, 0.2, slide);

    const std::vector<std::string> names = optionShit;
    menuItems->forEach([&](const Ref<FlxSprite>& item) {
        if (item->ID != curSelected) {
            TweenOptions fade;
            fade.ease = FlxEase::quadOut;
            // The callback holds no owning reference; if the item is gone by then, there is
            // nothing to kill.
            WeakRef<FlxSprite> weak = item;
            fade.onComplete = [weak](const Ref<FlxTween>&) {
                if (Ref<FlxSprite> gone = weak.lock()) gone->kill();
            };
            FlxTween::tween(item, {{"alpha", 0.0}}, 0.2, fade);
            return;
        }
        // An ID outside the list gives an empty name, for which screenFor returns null and no
        // switch follows.
        std::string name = item->ID >= 0 && item->ID < static_cast<int>(names.size()) ? names[item->ID] : "";
        // The name is captured by value because the callback runs after this function has
        // returned. The next screen is built only at that point.
        FlxFlicker::flicker(item, 1, 0.06, false, false, [name](const Ref<FlxFlicker>&) {
            if (Ref<FlxState> next = screenFor(name)) MusicBeatState::switchState(next);
        });
        FlxFlicker::flicker(thingCursor, 1, 0.06, false, false);
    });
}

Ref<FlxState> MainMenuState::newInstance() const { return makeRef<MainMenuState>(); }

void MainMenuState::resetForTests() {
    curSelected = 0;
    localClock = readLocalClock;
}

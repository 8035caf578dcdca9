// The scenery that the eight built-in stage ids build in code. Each stage's
// pieces are added in draw order (earlier behind later); the pieces the
// events, beats and frames move stay in the play state's fields. In low
// quality the rows marked so are skipped and their fields stay null.
#include <string>
#include <vector>

#include "BGSprite.h"
#include "BackgroundDancer.h"
#include "BackgroundGirls.h"
#include "ClientPrefs.h"
#include "CoolUtil.h"
#include "GameOverSubstate.h"
#include "Paths.h"
#include "PlayState.h"
#include "core/Math.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/util/FlxColor.h"

namespace {

using Anims = std::vector<std::string>;

// Resized to the integer part of (its width × factor), height in proportion.
template <class Sprite>
const Ref<Sprite>& sized(const Ref<Sprite>& sprite, double factor) {
    // Works from the current width, so a second call compounds: 0.85 twice gives about 0.72.
    // updateHitbox then makes width and height match the new scale, which later reads of width
    // depend on.
    sprite->setGraphicSize(toInt32(sprite->width * factor));
    sprite->updateHitbox();
    // Returns the reference it was given. For a temporary, as in sized(makeRef...), that lasts
    // until the end of the statement, so callers copy the result into a Ref to keep it.
    return sprite;
}

template <class Sprite>
const Ref<Sprite>& pixelArt(const Ref<Sprite>& sprite) {
    sprite->antialiasing = false;
    return sprite;
}

// Five window lights "philly/win0" .. "philly/win4" at (x, y), dark.
Ref<FlxTypedGroup<BGSprite>> windowLights(double x, double y) {
    auto group = makeRef<FlxTypedGroup<BGSprite>>();
    // A light's place in the group is the index that curLight holds and memberAt looks up.
    for (int i = 0; i < 5; ++i) {
        auto light = makeRef<BGSprite>("philly/win" + std::to_string(i), x, y, 0.3, 0.3);
        light->visible = false;
        group->add(sized(light, 0.85));
    }
    return group;
}

// The pixel stages' death screen (the names stay until the next song's
// creation resets them).
void usePixelGameOver() {
    GameOverSubstate::deathSoundName = "qvr_loss_sfx-pixel";
    GameOverSubstate::loopSoundName = "gameOver-pixel";
    GameOverSubstate::endSoundName = "gameOverEnd-pixel";
    GameOverSubstate::characterName = "bf-pixel-dead";
}

void buildMainStage(PlayState& s) {
    const bool low = ClientPrefs::lowQuality;
    s.add(makeRef<BGSprite>("stageback", -600, -200, 0.9, 0.9));
    s.add(sized(makeRef<BGSprite>("stagefront", -650, 600, 0.9, 0.9), 1.1));
    // Low quality keeps just the back wall and the floor.
    if (low) return;
    s.add(sized(makeRef<BGSprite>("stage_light", -125, -100, 0.9, 0.9), 1.1));
    auto mirrored = sized(makeRef<BGSprite>("stage_light", 1225, -100, 0.9, 0.9), 1.1);
    mirrored->flipX = true;
    s.add(mirrored);
    // A scroll factor of 1.3 moves the curtains faster than the camera, so they read as nearer
    // than the rest.
    s.add(sized(makeRef<BGSprite>("stagecurtains", -500, -300, 1.3, 1.3), 0.9));
}

void buildSpookyStage(PlayState& s) {
    if (ClientPrefs::lowQuality)
        s.halloweenBG = makeRef<BGSprite>("halloween_bg_low", -200, -100);
    else
        s.halloweenBG = makeRef<BGSprite>("halloween_bg", -200, -100, 1, 1,
                                        Anims{"halloweem bg0", "halloweem bg lightning strike"});
    s.add(s.halloweenBG);
    // The lightning flash: added above the player by creation.
    s.halloweenWhite = makeRef<BGSprite>("", -FlxG::width, -FlxG::height, 0, 0);
    // Three screens wide and high, starting one screen up and to the left, with scroll factor 0:
    // it covers the view wherever the camera is and leaves a margin when it zooms out.
    s.halloweenWhite->makeGraphic(FlxG::width * 3, FlxG::height * 3, FlxColor::WHITE);
    // Invisible until lightningStrikeShit raises the alpha.
    s.halloweenWhite->setAlpha(0);
    s.halloweenWhite->blend = BlendMode::ADD;
    CoolUtil::precacheSound("thunder_1");
    CoolUtil::precacheSound("thunder_2");
}

void buildPhillyStage(PlayState& s) {
    const bool low = ClientPrefs::lowQuality;
    if (!low) s.add(makeRef<BGSprite>("philly/sky", -100, 0, 0.1, 0.1));
    auto city = sized(makeRef<BGSprite>("philly/city", -10, 0, 0.3, 0.3), 0.85);
    s.add(city);
    // Takes the city's own position so that the windows line up with the buildings; both are sized
    // by 0.85.
    s.phillyCityLights = windowLights(city->x, city->y);
    s.add(s.phillyCityLights);
    if (!low) s.add(makeRef<BGSprite>("philly/behindTrain", -40, 50));
    // Added after the buildings behind the tracks and before the street, so it passes between
    // them. It waits at 2000, and after a run trainReset parks it at the screen width plus 200.
    s.phillyTrain = makeRef<BGSprite>("philly/train", 2000, 360);
    s.add(s.phillyTrain);
    s.trainSound = makeRef<FlxSound>();
    s.trainSound->loadEmbedded(Paths::sound("train_passes"));
    CoolUtil::precacheSound("train_passes");
    // Sounds in this list are updated by the sound front end, which keeps the position that
    // updateTrainPos reads moving.
    if (FlxG::sound && FlxG::sound->list) FlxG::sound->list->add(s.trainSound);
    s.add(makeRef<BGSprite>("philly/street", -40, 50));
    // The event's own window lights: creation puts them just above the
    // light-out overlay.
    s.phillyCityLightsEvent = windowLights(-10, 0);
}

void buildLimoStage(PlayState& s) {
    s.add(makeRef<BGSprite>("limo/limoSunset", -120, -50, 0.1, 0.1));
    if (!ClientPrefs::lowQuality) {
        // Built before the corpses and the light because their positions are taken from it: the
        // corpses at y 90 and 220, the light at y 140.
        s.limoMetalPole = makeRef<BGSprite>("gore/metalPole", -500, 220, 0.4, 0.4);
        s.add(s.limoMetalPole);
        s.bgLimo = makeRef<BGSprite>("limo/bgLimo", -150, 480, 0.4, 0.4, Anims{"background limo pink"}, true);
        s.add(s.bgLimo);
        s.limoCorpse = makeRef<BGSprite>("gore/noooooo", -500, s.limoMetalPole->y - 130, 0.4, 0.4,
                                       Anims{"Henchmen on rail"}, true);
        s.add(s.limoCorpse);
        s.limoCorpseTwo = makeRef<BGSprite>("gore/noooooo", -500, s.limoMetalPole->y, 0.4, 0.4,
                                          Anims{"henchmen death"}, true);
        s.add(s.limoCorpseTwo);
        s.grpLimoDancers = makeRef<FlxTypedGroup<BackgroundDancer>>();
        s.add(s.grpLimoDancers);
        for (int i = 0; i < 5; ++i) {
            // The dancers stand at x 130, 500, 870, 1240 and 1610. runPole and updateLimo use the
            // same 130 and 370, so the three places must agree.
            auto dancer = makeRef<BackgroundDancer>(130 + 370 * i, s.bgLimo->y - 400);
            dancer->scrollFactor->set(0.4, 0.4);
            s.grpLimoDancers->add(dancer);
        }
        s.limoLight = makeRef<BGSprite>("gore/coldHeartKiller", s.limoMetalPole->x - 180, s.limoMetalPole->y - 80, 0.4, 0.4);
        s.add(s.limoLight);
        s.grpLimoParticles = makeRef<FlxTypedGroup<BGSprite>>();
        s.add(s.grpLimoParticles);
        auto blood = makeRef<BGSprite>("gore/stupidBlood", -400, -400, 0.4, 0.4, Anims{"blood"}, false);
        // Flixel skips drawing a sprite whose alpha is 0; at 0.01 it is still handled as drawable,
        // yet hardly visible. removeFinishedParticles drops it once its animation has ended.
        blood->setAlpha(0.01);
        s.grpLimoParticles->add(blood);
        // Must follow the creation of all four pieces, since it skips null ones. It hides them and
        // moves them to x -500 until killHenchmen brings them out.
        s.resetLimoKill();
        CoolUtil::precacheSound("dancerdeath");
    }
    // Creation puts the limo between the girlfriend and the opponent and the
    // car just before the girlfriend.
    s.limo = makeRef<BGSprite>("limo/limoDrive", -120, 550, 1, 1, Anims{"Limo stage"}, true);
    s.fastCar = makeRef<BGSprite>("limo/fastCarLol", -300, 160);
    // Flixel applies velocity in a sprite's update, which runs just for active sprites; without
    // this fastCarDrive could not move the car.
    s.fastCar->active = true;
    s.limoKillingState = 0;
}

void buildMallStage(PlayState& s) {
    const bool low = ClientPrefs::lowQuality;
    s.add(sized(makeRef<BGSprite>("christmas/bgWalls", -1000, -500, 0.2, 0.2), 0.8));
    if (!low) {
        // Stays null in low quality, which is why mallBeat checks it before dancing.
        s.upperBoppers = sized(makeRef<BGSprite>("christmas/upperBop", -240, -90, 0.33, 0.33, Anims{"Upper Crowd Bob"}),
                             0.85);
        s.add(s.upperBoppers);
        s.add(sized(makeRef<BGSprite>("christmas/bgEscalator", -1100, -600, 0.3, 0.3), 0.9));
    }
    s.add(makeRef<BGSprite>("christmas/christmasTree", 370, -250, 0.40, 0.40));
    s.bottomBoppers = makeRef<BGSprite>("christmas/bottomBop", -300, 140, 0.9, 0.9, Anims{"Bottom Level Boppers Idle"});
    // Registered but not played here. It does not loop, and mallBeat holds back the normal dance
    // while heyTimer runs.
    s.bottomBoppers->animation->addByPrefix("hey", "Bottom Level Boppers HEY", 24, false);
    // Factor 1 keeps the size apart from dropping any fraction of the width, and refreshes the
    // hitbox.
    s.add(sized(s.bottomBoppers, 1));
    s.add(makeRef<BGSprite>("christmas/fgSnow", -600, 700));
    s.santa = makeRef<BGSprite>("christmas/santa", -840, 150, 1, 1, Anims{"santa idle in fear"});
    s.add(s.santa);
    CoolUtil::precacheSound("Lights_Shut_off");
}

void buildMallEvilStage(PlayState& s) {
    // These three pieces are the same in every quality, and none is kept in a field because
    // nothing here moves them afterwards.
    s.add(sized(makeRef<BGSprite>("christmas/evilBG", -400, -500, 0.2, 0.2), 0.8));
    s.add(makeRef<BGSprite>("christmas/evilTree", 300, -300, 0.2, 0.2));
    s.add(makeRef<BGSprite>("christmas/evilSnow", -200, 700));
}

void buildSchoolStage(PlayState& s) {
    // Called ahead of everything else so that the pixel death screen applies in both qualities.
    usePixelGameOver();
    const bool low = ClientPrefs::lowQuality;
    auto sky = pixelArt(makeRef<BGSprite>("weeb/weebSky", 0, 0, 0.1, 0.1));
    s.add(sky);
    auto school = pixelArt(makeRef<BGSprite>("weeb/weebSchool", -200, 0, 0.6, 0.90));
    s.add(school);
    auto street = pixelArt(makeRef<BGSprite>("weeb/weebStreet", -200, 0, 0.95, 0.95));
    s.add(street);
    // Everything is sized from the sky: W = its width × 6.
    const int wide = toInt32(sky->width * 6);
    if (!low) {
        auto backTrees = pixelArt(makeRef<BGSprite>("weeb/weebTreesBack", -30, 130, 0.9, 0.9));
        // Sized from the sky rather than from its own image. A sky 300 wide gives a base of 1800,
        // back trees 1440 wide and front trees 2520 wide.
        backTrees->setGraphicSize(toInt32(wide * 0.8));
        backTrees->updateHitbox();
        s.add(backTrees);
    }
    auto trees = pixelArt(makeRef<FlxSprite>(-580, -800));
    if (Ref<FlxAtlasFrames> atlas = Paths::getPackerAtlas("weeb/weebTrees")) trees->setFrames(atlas);
    // Plays at 12 frames per second and loops, as Flixel animations do unless told otherwise.
    trees->animation->add("treeLoop", CoolUtil::numberArray(19), 12);
    trees->animation->play("treeLoop");
    trees->scrollFactor->set(0.85, 0.85);
    s.add(trees);
    if (!low) {
        auto petals = pixelArt(makeRef<BGSprite>("weeb/petals", -200, -40, 0.85, 0.85, Anims{"PETALS ALL"}, true));
        petals->setGraphicSize(wide);
        petals->updateHitbox();
        s.add(petals);
    }
    // The sky is enlarged here, after the base width was read from it; reading it after the hitbox
    // update would multiply by 6 a second time. The pieces are converted to FlxSprite because the
    // list needs a single type.
    for (const Ref<FlxSprite>& piece : {Ref<FlxSprite>(sky), Ref<FlxSprite>(school), Ref<FlxSprite>(street)})
        piece->setGraphicSize(wide);
    // Set after the loop because the trees are wider than the other pieces; the next loop then
    // refreshes all four hitboxes.
    trees->setGraphicSize(toInt32(wide * 1.4));
    for (const Ref<FlxSprite>& piece : {Ref<FlxSprite>(sky), Ref<FlxSprite>(school), Ref<FlxSprite>(street), trees})
        piece->updateHitbox();
    if (!low) {
        s.bgGirls = pixelArt(makeRef<BackgroundGirls>(-100, 190));
        s.bgGirls->scrollFactor->set(0.9, 0.9);
        // Changes the sprite in place, so the returned reference is not needed.
        sized(s.bgGirls, PlayState::daPixelZoom);
        s.add(s.bgGirls);
    }
}

void buildSchoolEvilStage(PlayState& s) {
    usePixelGameOver();
    if (ClientPrefs::lowQuality) {
        auto school = pixelArt(makeRef<BGSprite>("weeb/animatedEvilSchool_low", 400, 200, 0.8, 0.9));
        // Sets the scale without updateHitbox, so the picture grows around its centre instead of
        // from its top left corner: an image 100 wide at x 400 is drawn from 150 to 750. The
        // position 400, 200 relies on that.
        school->scale->set(6, 6);
        s.add(school);
        // Leaves bgGhouls null, which updateSchoolEvil allows for.
        return;
    }
    auto school = pixelArt(
        makeRef<BGSprite>("weeb/animatedEvilSchool", 400, 200, 0.8, 0.9, Anims{"background 2"}, true));
    school->scale->set(6, 6);
    s.add(school);
    s.bgGhouls = pixelArt(
        makeRef<BGSprite>("weeb/bgGhouls", -100, 190, 0.9, 0.9, Anims{"BG freaks glitch instance"}, false));
    sized(s.bgGhouls, PlayState::daPixelZoom);
    // Starts hidden, and updateSchoolEvil hides it again whenever its animation has finished.
    s.bgGhouls->visible = false;
    s.add(s.bgGhouls);
}

}  // namespace

// Builds the one set that matches curStage; an id that matches none adds nothing. Nothing built
// before is removed, so a second call would stack another set on top.
void PlayState::buildStageScenery() {
    // The comparison is exact: "Stage" is not "stage".
    if (curStage == "stage") buildMainStage(*this);
    else if (curStage == "spooky") buildSpookyStage(*this);
    else if (curStage == "philly") buildPhillyStage(*this);
    else if (curStage == "limo") buildLimoStage(*this);
    else if (curStage == "mall") buildMallStage(*this);
    else if (curStage == "mallEvil") buildMallEvilStage(*this);
    else if (curStage == "school") buildSchoolStage(*this);
    else if (curStage == "schoolEvil") buildSchoolEvilStage(*this);
}


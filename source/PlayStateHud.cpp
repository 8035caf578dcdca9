// The play state's head-up display: the time bar with its text, the receptor
// and splash groups, the health bar with the two icons, the score line, the
// bot-play marker, the subtitle line and the full-screen overlay images of a
// few stages. What they show while the song runs is set by the frame update.
#include <string>
#include <vector>

#include "AttachedSprite.h"
#include "Boyfriend.h"
#include "Character.h"
#include "ClientPrefs.h"
#include "HealthIcon.h"
#include "NoteSplash.h"
#include "Paths.h"
#include "PlayState.h"
#include "StrumNote.h"
#include "core/Std.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxBar.h"

namespace {

constexpr unsigned int kWhite = 0xFFFFFFFF;
constexpr unsigned int kBlack = 0xFF000000;

// A HUD text: white, centred, with a black outline, fixed on screen.
Ref<FlxText> hudText(double x, double y, double width, const std::string& text, const std::string& font, int size,
                     double border) {
    auto t = makeRef<FlxText>(x, y, width, text, size);
    t->setFormat(Paths::font(font), size, kWhite, "center", FlxTextBorderStyle::OUTLINE, kBlack);
    t->scrollFactor->set(0, 0);
    t->setBorderSize(border);
    return t;
}

// A full-screen overlay image, fixed on screen; shrink scales it to the
// integer part of 0.68 of its width, the height following.
Ref<FlxSprite> overlayImage(const std::string& key, bool shrink, FlxAxes centring, double alpha, double y = 0) {
    auto sprite = makeRef<FlxSprite>(0, y);
    sprite->loadGraphic(Paths::image(key));
    if (shrink) sprite->setGraphicSize(toInt32(sprite->width * 0.68));
    sprite->screenCenter(centring);
    sprite->setAlpha(alpha);
    sprite->scrollFactor->set(0, 0);
    return sprite;
}

// The overlay pictures a stage adds (all six are made on every stage).
std::vector<const char*> overlaysShownOn(const std::string& stage) {
    if (stage == "dancingguy") return {"ashenmoor-hole/lines", "ashenmoor-hole/line", "danciniswhattodo/border"};
    if (stage == "jumperr") return {"jumperr/balck", "jumperr/white"};
    if (stage == "ashenmoor") return {"ashenmoor-hole/lines", "ashenmoor-hole/line", "ashenmoor-hole/tv_border"};
    return {};
}

std::string iconOf(const Ref<Character>& character) {
    return character ? character->healthIcon.value_or("face") : "face";
}

}  // namespace

void PlayState::createTimeBar() {
    const bool showTime = ClientPrefs::timeBarType != "Disabled";
    updateTime = showTime;

    timeTxt = hudText(STRUM_X + FlxG::width / 2.0 - 248, 19, 400, "", "vcr.ttf", 32, 2);
    timeTxt->setAlpha(0);
    timeTxt->visible = showTime;
    if (ClientPrefs::downScroll) timeTxt->y = FlxG::height - 44;
    if (ClientPrefs::timeBarType == "Song Name") timeTxt->setText(SONG.getString("song"));

    timeBarBG = makeRef<AttachedSprite>("timeBar");
    timeBarBG->x = timeTxt->x;
    timeBarBG->y = timeTxt->y + timeTxt->height / 4;
    timeBarBG->scrollFactor->set(0, 0);
    timeBarBG->setAlpha(0);
    timeBarBG->visible = showTime;
    timeBarBG->setColor(kBlack);
    timeBarBG->xAdd = -4;
    timeBarBG->yAdd = -4;
    add(timeBarBG);

    timeBar = makeRef<FlxBar>(timeBarBG->x + 4, timeBarBG->y + 4, FlxBarFillDirection::LEFT_TO_RIGHT,
                              toInt32(timeBarBG->width - 8), toInt32(timeBarBG->height - 8), self<PlayState>(),
                              "songPercent", 0, 1);
    timeBar->scrollFactor->set(0, 0);
    timeBar->createFilledBar(kBlack, kWhite);
    timeBar->numDivisions = 800;
    timeBar->setAlpha(0);
    timeBar->visible = showTime;
    add(timeBar);
    add(timeTxt);
    timeBarBG->sprTracker = timeBar;

    strumLineNotes = makeRef<FlxTypedGroup<StrumNote>>();
    add(strumLineNotes);
    if (grpNoteSplashes) {
        add(grpNoteSplashes);
        // One splash made before any hit, so the first one is at hand.
        auto splash = makeRef<NoteSplash>(100, 100, 0);
        grpNoteSplashes->add(splash);
        splash->setAlpha(0.0);
    }

    if (ClientPrefs::timeBarType == "Song Name") {
        timeTxt->setSize(24);
        timeTxt->y += 3;
    }

    opponentStrums = makeRef<FlxTypedGroup<StrumNote>>();
    playerStrums = makeRef<FlxTypedGroup<StrumNote>>();
}

void PlayState::createHealthBarAndTexts() {
    const bool showHud = !ClientPrefs::hideHud;

    healthBarBG = makeRef<AttachedSprite>("healthBar");
    healthBarBG->y = FlxG::height * (ClientPrefs::downScroll ? 0.11 : 0.89);
    healthBarBG->screenCenter(FlxAxes::X);
    healthBarBG->scrollFactor->set(0, 0);
    healthBarBG->visible = showHud;
    healthBarBG->xAdd = -4;
    healthBarBG->yAdd = -4;
    // The bar's transparency setting leaves its frame opaque.
    healthBarBG->copyAlpha = false;
    add(healthBarBG);

    healthBar = makeRef<FlxBar>(healthBarBG->x + 4, healthBarBG->y + 4, FlxBarFillDirection::RIGHT_TO_LEFT,
                                toInt32(healthBarBG->width - 8), toInt32(healthBarBG->height - 8), self<PlayState>(),
                                "health", 0, 2);
    healthBar->scrollFactor->set(0, 0);
    healthBar->visible = showHud;
    healthBar->setAlpha(ClientPrefs::healthBarAlpha);
    add(healthBar);
    healthBarBG->sprTracker = healthBar;

    iconP1 = makeRef<HealthIcon>(iconOf(boyfriend), true);
    iconP2 = makeRef<HealthIcon>(iconOf(dad), false);
    for (const Ref<HealthIcon>& icon : {iconP1, iconP2}) {
        icon->y = healthBar->y - 75;
        icon->visible = showHud;
        icon->setAlpha(ClientPrefs::healthBarAlpha);
        add(icon);
    }
    reloadHealthBarColors();

    scoreTxt = hudText(0, healthBarBG->y + 36, FlxG::width, "", "smw.ttf", 20, 1.25);
    scoreTxt->visible = showHud;
    add(scoreTxt);

    botplayTxt = hudText(400, timeBarBG->y + 55, FlxG::width - 800, "BOTPLAY", "smw.ttf", 32, 1.25);
    botplayTxt->visible = cpuControlled;
    add(botplayTxt);
    if (ClientPrefs::downScroll) botplayTxt->y = timeBarBG->y - 78;

    subs = hudText(400, timeBarBG->y + 55, FlxG::width - 800, "Haha!\nIt's-a hammer time!", "arcade.TTF", 32, 1.25);
    subs->visible = false;
    add(subs);
    if (ClientPrefs::downScroll) subs->y = timeBarBG->y - 128;

    createOverlayImages();

    poisonGroup = makeRef<FlxTypedGroup<FlxSprite>>();
    add(poisonGroup);

    assignHudCameras();
}

void PlayState::createOverlayImages() {
    // The overlays this stage shows decode beside the rest of the building:
    // one that shows only later in the song (a flash fading in) then costs
    // its frame no decoding.
    for (const char* key : overlaysShownOn(curStage)) Paths::prefetchImage(key);
    lines = overlayImage("ashenmoor-hole/lines", true, FlxAxes::XY, 0.2);
    line = overlayImage("ashenmoor-hole/line", true, FlxAxes::X, 0.2, 800);
    tvborder = overlayImage("ashenmoor-hole/tv_border", true, FlxAxes::XY, 1);
    gameboyborder = overlayImage("danciniswhattodo/border", true, FlxAxes::XY, 1);
    balck = overlayImage("jumperr/balck", false, FlxAxes::XY, 0);
    white = overlayImage("jumperr/white", false, FlxAxes::XY, 0);
    // All six exist on every stage; three of the mod's stages show some.
    if (curStage == "dancingguy") {
        add(lines);
        add(line);
        add(gameboyborder);
    } else if (curStage == "jumperr") {
        add(balck);
        add(white);
    } else if (curStage == "ashenmoor") {
        add(lines);
        add(line);
        add(tvborder);
    }
}

void PlayState::assignHudCameras() {
    const std::vector<Ref<FlxCamera>> hud{camHUD};
    const std::vector<Ref<FlxBasic>> objects{gameboyborder, strumLineNotes, grpNoteSplashes, notes,   healthBar,
                                             healthBarBG,   iconP1,         iconP2,          scoreTxt, botplayTxt,
                                             subs,          timeBar,        timeBarBG,       timeTxt,  lines,
                                             line,          tvborder,       poisonGroup,     balck,    white};
    for (const Ref<FlxBasic>& object : objects)
        if (object) object->setCameras(hud);
}

/*
 * Runs the title screen from loading the settings to leaving for the next menu. create() prepares
 * the run and starts a one-second timer for startIntro(), which builds the picture and covers it
 * with a black credit layer. From there beatHit() counts beats to show and clear the credit lines,
 * while update() turns a press into skipIntro() and a later press into confirm(). The static flags
 * outlive each title object, which is how a later visit knows to go straight to the picture.
 * Timers and sound callbacks hold weak references, so they do nothing once their title is gone.
 */
#include "TitleState.h"

#include <cmath>

#include "Alphabet.h"
#include "ClientPrefs.h"
#include "ColorSwap.h"
#include "Conductor.h"
#include "DiscordClient.h"
#include "FlashingState.h"
#include "Highscore.h"
#include "MainMenuState.h"
#include "OutdatedState.h"
#include "Paths.h"
#include "PlayerSettings.h"
#include "StoryMenuState.h"
#include "WeekData.h"
#include "app/Application.h"
#include "core/ClassBuilder.h"
#include "core/Json.h"
#include "core/StringTools.h"
#include "core/Trace.h"
#include "core/ValueRecord.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/input/FlxGamepad.h"
#include "flixel/input/FlxGamepadInputID.h"
#include "flixel/input/FlxGamepadManager.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/util/FlxSave.h"
#include "flixel/util/FlxTimer.h"
#include "openfl/display/BitmapData.h"
#include "openfl/media/Sound.h"
#include "platform/Runtime.h"

TitleState::KeyList TitleState::muteKeys = std::make_shared<std::vector<int>>(std::vector<int>{48});
TitleState::KeyList TitleState::volumeDownKeys = std::make_shared<std::vector<int>>(std::vector<int>{109, 189});
TitleState::KeyList TitleState::volumeUpKeys = std::make_shared<std::vector<int>>(std::vector<int>{107, 187});
bool TitleState::initialized = false;
bool TitleState::closedState = false;
bool TitleState::playJingle = false;
std::string TitleState::updateVersion;

// The content pack writes every sound named here (tests/game/ContentPackTest.cpp checks).
const std::array<TitleState::Jingle, 4> TitleState::JINGLES{{
    {"LANTERN", "jingle1", 3, true, 0},
    {"BRAMBLE", "jingle2", 3, true, 0},
    {"HEATHER", "jingle3", 0.6, false, 3.2},
    {"MARROW", "jingle4", 3, true, 0},
}};
const std::array<const char*, 3> TitleState::CREDIT_NAMES{"hollowfern", "pipwick", "marrowby"};

namespace {

using KeyVector = std::vector<int>;

// Script access copies the list in and out; the tray keeps the same object.
auto keyListGetter(TitleState::KeyList* list) {
    return [list]() -> KeyVector { return *list ? **list : KeyVector{}; };
}
auto keyListSetter(TitleState::KeyList* list) {
    return [list](KeyVector keys) {
        // Writes into the existing vector, so a holder of the same pointer sees the new keys at
        // once. Only a null list gets a new vector, which the sound front end receives at the next
        // create().
        if (*list) **list = std::move(keys);
        else *list = std::make_shared<KeyVector>(std::move(keys));
    };
}

}  // namespace

REFLECT_CLASS(TitleState, "TitleState", MusicBeatState) {
    c.staticProperty("muteKeys", keyListGetter(&TitleState::muteKeys), keyListSetter(&TitleState::muteKeys));
    c.staticProperty("volumeDownKeys", keyListGetter(&TitleState::volumeDownKeys),
                     keyListSetter(&TitleState::volumeDownKeys));
    c.staticProperty("volumeUpKeys", keyListGetter(&TitleState::volumeUpKeys), keyListSetter(&TitleState::volumeUpKeys));
    c.staticField("initialized", &TitleState::initialized);
    c.staticField("closedState", &TitleState::closedState);
    c.staticField("playJingle", &TitleState::playJingle);
    c.staticField("updateVersion", &TitleState::updateVersion);
    c.field("blackScreen", &TitleState::blackScreen);
    c.field("credGroup", &TitleState::credGroup);
    c.field("textGroup", &TitleState::textGroup);
    c.field("rcSpr", &TitleState::rcSpr);
    c.field("curWacky", &TitleState::curWacky);
    c.field("mustUpdate", &TitleState::mustUpdate);
    c.field("titleJSON", &TitleState::titleJSON);
    c.field("logoBl", &TitleState::logoBl);
    c.field("gfDance", &TitleState::gfDance);
    c.field("danceLeft", &TitleState::danceLeft);
    c.field("titleText", &TitleState::titleText);
    c.field("swagShader", &TitleState::swagShader);
    c.field("transitioning", &TitleState::transitioning);
    c.field("sickBeats", &TitleState::sickBeats);
    c.field("skippedIntro", &TitleState::skippedIntro);
    c.method("startIntro", &TitleState::startIntro);
    c.method("skipIntro", &TitleState::skipIntro);
    c.method("deleteCoolText", &TitleState::deleteCoolText);
    // The 0.0 matches the default offset in the C++ declaration.
    c.method("addMoreText", &TitleState::addMoreText, {0.0});
    c.method("createCoolText", &TitleState::createCoolText, {0.0});
}

namespace {

constexpr const char* kLayoutFile = "images/gfDanceTitle.json";
constexpr const char* kIntroTextFile = "data/introText.txt";
constexpr const char* kMenuMusic = "freakyMenu";
constexpr unsigned int kWhite = 0xFFFFFFFF;

void startPresenceOnce() {
    // Also keeps the exit handler from being added a second time when the title is visited again
    // after the client was initialized.
    if (DiscordClient::isInitialized) return;
    DiscordClient::initialize();
    Application::onExit.add([](int) { DiscordClient::shutdown(); });
}

bool musicPlaying() { return FlxG::sound && FlxG::sound->music && FlxG::sound->music->playing(); }

// The menu music from volume 0, faded in to 0.7 over 4 seconds.
void playMenuMusicFromSilence() {
    if (!FlxG::sound) return;
    Ref<FlxSound> music = FlxG::sound->playMusic(Paths::music(kMenuMusic), 0);
    if (music) music->fadeIn(4, 0, 0.7);
}

// The press-enter picture is read straight from disk: the active mod's, the
// shared mod root's, then the base copy.
Ref<FlxAtlasFrames> pressEnterFrames() {
    std::vector<std::string> candidates;
    candidates.push_back("mods/" + Paths::currentModDirectory + "/images/titleEnter.png");
    candidates.push_back("mods/images/titleEnter.png");
    candidates.push_back("assets/images/titleEnter.png");
    for (const std::string& candidate : candidates) {
        std::optional<std::string> picture = Paths::confine(candidate);
        // A candidate that confine() refuses or that is not on disk is skipped, and the next one
        // is tried.
        if (!picture || !Paths::existsOnDisk(*picture)) continue;
        // Swaps the four characters of ".png" for ".xml", so mods/images/titleEnter.png expects
        // its atlas at mods/images/titleEnter.xml.
        std::string atlasPath = picture->substr(0, picture->size() - 4) + ".xml";
        std::optional<std::string> atlas = Paths::readTextOnDisk(atlasPath);
        Ref<BitmapData> bitmap = BitmapData::fromFile(*picture);
        // The first picture that exists settles the search: if it or its atlas cannot be read the
        // result is null, and later candidates are not tried.
        if (!bitmap || !atlas) {
            Log::trace("Could not read the press-enter picture " + *picture);
            return nullptr;
        }
        return FlxAtlasFrames::fromSparrow(FlxGraphic::fromBitmapData(bitmap, false, *picture), *atlas);
    }
    Log::trace("No press-enter picture found");
    return nullptr;
}

// Scales a sprite to the integer part of factor times its width, keeping its aspect.
void scaleWidth(FlxSprite& sprite, double factor) {
    // The cast drops the fraction: a width of 333 with factor 0.8 gives 266.4 and becomes 266. The
    // hitbox is refreshed afterwards so that width matches the scaled picture, which a later
    // screenCenter() relies on.
    sprite.setGraphicSize(static_cast<int>(sprite.width * factor));
    sprite.updateHitbox();
}

}  // namespace

void TitleState::create() {
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();
    // The mod is chosen before the title reads its files; pressEnterFrames() looks in
    // Paths::currentModDirectory first.
    WeekData::loadTheFirstEnabledMod();

    if (FlxG::game) FlxG::game->focusLostFramerate = 60;
    if (FlxG::sound) {
        FlxG::sound->muteKeys = muteKeys;
        FlxG::sound->volumeDownKeys = volumeDownKeys;
        FlxG::sound->volumeUpKeys = volumeUpKeys;
    }
    if (FlxG::keys) FlxG::keys->preventDefaultKeys = {FlxKey::TAB};

    PlayerSettings::init();

    std::vector<std::vector<std::string>> pairs = getIntroTextShit();
    // The upper bound is inclusive, hence the minus one: ten pairs give an index from 0 to 9. The
    // chosen pair stays fixed for this visit and is shown on beats 9 and 11.
    if (!pairs.empty()) curWacky = pairs[FlxG::random->int_(0, static_cast<int>(pairs.size()) - 1)];

    // Gives update() a shader to work on before the intro is built. startIntro() replaces it, so a
    // hue changed during that second is not kept.
    swagShader = makeRef<ColorSwap>();

    MusicBeatState::create();

    // The slot is bound before anything is read from it: the fullscreen, week and flashing fields
    // below all come from this save.
    FlxG::save->bind("tamble", "wickerbell42");
    ClientPrefs::loadPrefs();
    Highscore::load();

    std::optional<std::string> layout = Paths::getTextFromFile(kLayoutFile);
    // A broken file leaves the layout null, and layoutNumber() and layoutBackground() then fall
    // back to 0 and the black background.
    if (layout) titleJSON = Json::parseOrNull(*layout, kLayoutFile);
    else Log::trace(std::string("Title layout ") + kLayoutFile + " not found: using the defaults");

    const RecordRef& data = FlxG::save->data;
    // Only a saved true acts: a saved false leaves the window as it started.
    if (!initialized && data && data->get("fullscreen").isBool() && data->get("fullscreen").asBool())
        FlxG::setFullscreen(true);
    if (data && data->has("weekCompleted")) StoryMenuState::restoreWeekCompleted(data->get("weekCompleted"));

    if (FlxG::mouse) FlxG::mouse->visible = false;
    Runtime::markStartup("title settings read");

    // With no saved choice the warning is shown first, and the return below means this title never
    // starts its timer. Once leftState is set the title carries on even if nothing was saved, so
    // the two screens cannot loop.
    if ((!data || !data->has("flashing")) && !FlashingState::leftState) {
        FlxTransitionableState::skipNextTransIn = true;
        FlxTransitionableState::skipNextTransOut = true;
        MusicBeatState::switchState(makeRef<FlashingState>());
        return;
    }

    startPresenceOnce();

    WeakRef<TitleState> weak = self<TitleState>();
    // The picture is built one second later. The weak reference lets the timer fire harmlessly
    // after a switch to another state, and introBuilt_ stays false until then, so presses are
    // ignored.
    makeRef<FlxTimer>()->start(1, [weak](const Ref<FlxTimer>&) {
        if (Ref<TitleState> title = weak.lock()) title->startIntro();
    });
    Runtime::markStartup("title created");
}

double TitleState::layoutNumber(const char* key) const {
    if (!titleJSON.isRecord()) return 0;
    const Value& value = titleJSON.asRecord()->get(key);
    if (!value.isNumber()) return 0;
    double number = value.asFloat();
    // Infinity and NaN also become 0, so a sprite position taken from the layout is always finite.
    return std::isfinite(number) ? number : 0;
}

std::string TitleState::layoutBackground() const {
    if (!titleJSON.isRecord()) return "";
    const Value& value = titleJSON.asRecord()->get("backgroundSprite");
    // The word "none" in the layout asks for the black background, just like a missing key.
    if (!value.isString() || value.asString() == "none") return "";
    return value.asString();
}

void TitleState::startIntro() {
    // Only the first visit starts the music, and only when none is playing; a later visit leaves
    // whatever plays alone.
    if (!initialized && !musicPlaying()) playMenuMusicFromSilence();

    Conductor::changeBPM(layoutNumber("bpm"));
    // Keeps the title updating while a substate is open on top of it.
    persistentUpdate = true;

    auto background = makeRef<FlxSprite>();
    std::string backgroundKey = layoutBackground();
    // A key whose picture cannot be loaded ends in the same black fill as no key at all.
    Ref<FlxGraphic> picture = backgroundKey.empty() ? nullptr : Paths::image(backgroundKey);
    if (picture) background->loadGraphic(picture);
    else background->makeGraphic(FlxG::width, FlxG::height, 0xFF000000);
    add(background);

    logoBl = makeRef<FlxSprite>(250, -100);
    logoBl->setFrames(Paths::getSparrowAtlas("logoBumpin"));
    logoBl->antialiasing = ClientPrefs::globalAntialiasing;
    // The animation does not loop; beatHit() restarts it, which ties the bump to the music.
    logoBl->animation->addByPrefix("bump", "logo bumpin", 24, false);
    logoBl->animation->play("bump");
    scaleWidth(*logoBl, 0.6);

    // Must exist before the sprites below take its shader. The logo and gfDance share this one
    // object, so a single hue change in update() reaches both.
    swagShader = makeRef<ColorSwap>();

    gfDance = makeRef<FlxSprite>(layoutNumber("gfx"), layoutNumber("gfy"));
    gfDance->setFrames(Paths::getSparrowAtlas("gfDanceTitle"));
    // Frame 30 leads into frames 0 to 14, so danceLeft has 16 frames and danceRight the other 15.
    // Neither loops, since beatHit() switches between them.
    gfDance->animation->addByIndices("danceLeft", "gfDance", {30, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, "",
                                     24, false);
    gfDance->animation->addByIndices("danceRight", "gfDance",
                                     {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}, "", 24, false);
    gfDance->antialiasing = ClientPrefs::globalAntialiasing;
    gfDance->shader = swagShader->shader;

    add(logoBl);
    logoBl->shader = swagShader->shader;

    titleText = makeRef<FlxSprite>(layoutNumber("startx"), layoutNumber("starty"));
    titleText->setFrames(pressEnterFrames());
    titleText->animation->addByPrefix("idle", "Press Enter to Begin", 24);
    titleText->animation->addByPrefix("press", "ENTER PRESSED", 24);
    titleText->antialiasing = ClientPrefs::globalAntialiasing;
    titleText->animation->play("idle");
    titleText->updateHitbox();
    add(titleText);

    // Added after the title picture, so everything in this group is drawn over it until
    // removeIntroLayer() takes the group away.
    credGroup = makeRef<FlxGroup>();
    add(credGroup);
    // This group is not added to the state. It only records which members of credGroup are text
    // lines, for stacking and for clearing them.
    textGroup = makeRef<FlxGroup>();

    blackScreen = makeRef<FlxSprite>();
    blackScreen->makeGraphic(FlxG::width, FlxG::height, 0xFF000000);
    // The black cover goes in first, so the text lines added later are drawn on top of it.
    credGroup->add(blackScreen);

    rcSpr = makeRef<FlxSprite>(0, FlxG::height * 0.52, Paths::image("ridgecast_logo"));
    // Added to the state after credGroup and therefore drawn above the black cover. It stays
    // hidden until beat 7.
    add(rcSpr);
    rcSpr->visible = false;
    scaleWidth(*rcSpr, 0.8);
    rcSpr->screenCenter(FlxAxes::X);
    rcSpr->antialiasing = ClientPrefs::globalAntialiasing;

    // Set only after all sprites exist, because update() accepts presses from here on. The first
    // visit then leaves the intro to the beats, while a later one skips it at once.
    introBuilt_ = true;
    if (initialized) skipIntro();
    else initialized = true;
}

std::vector<std::vector<std::string>> TitleState::getIntroTextShit() {
    std::optional<std::string> text = Paths::assetText(Paths::getPreloadPath(kIntroTextFile));
    if (!text) {
        Log::trace(std::string("Intro text ") + kIntroTextFile + " not found");
        // One empty pair, not an empty list: curWacky then has no entries, and beats 9 and 11 add
        // no text.
        return {{}};
    }
    return parseIntroText(*text);
}

std::vector<std::vector<std::string>> TitleState::parseIntroText(std::string_view text) {
    std::vector<std::vector<std::string>> pairs;
    // The text "one--two\nthree" gives {"one", "two"} and {"three"}. A line with more than one
    // "--" gives further parts, which the intro does not show.
    for (const std::string& line : StringTools::split(text, "\n")) pairs.push_back(StringTools::split(line, "--"));
    return pairs;
}

// Rows are counted from 0 and lines already shown are not cleared, so the text group should be
// empty first. With offset 15 the first line moves down by 215 and the second by 275.
void TitleState::createCoolText(const std::vector<std::string>& lines, double offset) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto line = makeRef<Alphabet>(0, 0, lines[i], true, false);
        line->screenCenter(FlxAxes::X);
        line->setY(line->y + static_cast<double>(i) * 60 + 200 + offset);
        if (credGroup && textGroup) {
            credGroup->add(line);
            textGroup->add(line);
        }
    }
}

void TitleState::addMoreText(const std::string& text, double offset) {
    if (!credGroup || !textGroup) return;
    auto line = makeRef<Alphabet>(0, 0, text, true, false);
    line->screenCenter(FlxAxes::X);
    // The number of lines already shown picks the row. After "Vexel Engine by" at 215, the three
    // credit names move down by 275, 335 and 395.
    line->setY(line->y + static_cast<double>(textGroup->members.size()) * 60 + 200 + offset);
    credGroup->add(line);
    textGroup->add(line);
}

// Empties textGroup and takes the same lines out of credGroup; the black cover stays because it
// was never in textGroup. Emptying the list also makes the next addMoreText() start at the first
// row again.
void TitleState::deleteCoolText() {
    if (!textGroup) return;
    while (!textGroup->members.empty()) {
        Ref<FlxBasic> first = textGroup->members[0];
        // Must run before the erase below, while the line is still known. The second argument
        // closes the gap in the group instead of leaving an empty slot.
        if (credGroup && first) credGroup->remove(first, true);
        textGroup->members.erase(0);
    }
}

void TitleState::beatHit() {
    // The true forces a restart even if the last bump is still running.
    if (logoBl) logoBl->animation->play("bump", true);
    if (gfDance) {
        // The flag flips before it is read, so the first beat sets it to true and plays
        // danceRight.
        danceLeft = !danceLeft;
        gfDance->animation->play(danceLeft ? "danceRight" : "danceLeft");
    }
    // After the title has been left once, the logo and dancer still follow the beat but the credit
    // script stays off.
    if (closedState) return;

    // Counts the beats this title has received, not the position in the song. Beats 2, 6 and 10
    // have no case and simply hold what is shown. After an early skip the count goes on, but the
    // lines land in a credGroup that is no longer in the state.
    ++sickBeats;
    switch (sickBeats) {
        case 1: createCoolText({"Vexel Engine by"}, 15); break;
        case 3:
            for (const char* name : CREDIT_NAMES) addMoreText(name, 15);
            break;
        case 4: deleteCoolText(); break;
        case 5: createCoolText({"Not associated", "with"}, -40); break;
        case 7:
            // Becomes the third row of this block: "Not associated" and "with" sit at 160 and 220,
            // this one at 280.
            addMoreText("ridgecast", -40);
            if (rcSpr) rcSpr->visible = true;
            break;
        case 8:
            deleteCoolText();
            if (rcSpr) rcSpr->visible = false;
            break;
        case 9:
            if (!curWacky.empty()) createCoolText({curWacky[0]});
            break;
        case 11:
            // A line without "--" has no second text: nothing is added.
            if (curWacky.size() > 1) addMoreText(curWacky[1]);
            break;
        case 12: deleteCoolText(); break;
        // Beat 12 emptied the group, so the three words stack at 200, 260 and 320 before beat 16
        // ends the intro.
        case 13: addMoreText("Prellow"); break;
        case 14: addMoreText("Night"); break;
        case 15: addMoreText("Tamble"); break;
        case 16: skipIntro(); break;
        default: break;
    }
}

// Taking the layer out of the state uncovers the title picture built beneath it, with the white
// flash over the change. The member pointers stay set, so beatHit() can go on using them.
void TitleState::removeIntroLayer(double flashSeconds) {
    if (rcSpr) remove(rcSpr);
    if (credGroup) remove(credGroup);
    if (FlxG::camera) FlxG::camera->flash(kWhite, flashSeconds);
}

void TitleState::restartMenuMusic() { playMenuMusicFromSilence(); }

void TitleState::playJingleFor(const Jingle& jingle) {
    // skipIntro() has already set skippedIntro, so while this flag is up a press neither skips nor
    // confirms. It falls again when the jingle's timer or sound ends.
    transitioning = true;
    Ref<Sound> sound = Paths::sound(jingle.sound);
    WeakRef<TitleState> weak = self<TitleState>();
    if (!jingle.waitsForSound) {
        if (FlxG::sound) FlxG::sound->play(sound);
        double flash = jingle.flashSeconds;
        // For HEATHER the black layer stays for 3.2 seconds and then goes with a 0.6 second flash.
        // This branch does not restart the menu music.
        makeRef<FlxTimer>()->start(jingle.delaySeconds, [weak, flash](const Ref<FlxTimer>&) {
            if (Ref<TitleState> title = weak.lock()) {
                title->removeIntroLayer(flash);
                title->transitioning = false;
            }
        });
        return;
    }
    // The waiting jingles uncover the picture at once; only the music and the confirm press wait
    // for the sound to end.
    removeIntroLayer(jingle.flashSeconds);
    auto ended = [weak] {
        if (Ref<TitleState> title = weak.lock()) {
            title->restartMenuMusic();
            title->transitioning = false;
        }
    };
    // A sound that could not be loaded has ended already: the title never stays deaf.
    if (!sound || !(sound->length() > 0) || !FlxG::sound) {
        Log::trace(std::string("Jingle ") + jingle.sound + " could not be played");
        ended();
        return;
    }
    // Plays at full volume without looping and destroys itself when done, at which point ended()
    // brings the menu music back and accepts presses again.
    FlxG::sound->play(sound, 1, false, nullptr, true, ended);
}

void TitleState::skipIntro() {
    // Both a press and beat 16 can lead here; the flag makes the second call do nothing.
    if (skippedIntro) return;
    // The usual path: the layer goes with a four-second flash and the music plays on untouched.
    if (!playJingle) {
        removeIntroLayer(4);
        skippedIntro = true;
        return;
    }

    std::string word;
    if (FlxG::save && FlxG::save->data) {
        const Value& stored = FlxG::save->data->get("vexelDevsEasterEgg");
        // Case does not matter: a stored "lantern" matches LANTERN. A stored value of another type
        // is compared by its text form.
        if (stored.isString()) word = StringTools::toUpperCase(stored.asString());
        else if (!stored.isNull()) word = StringTools::toUpperCase(stored.toString());
    }
    const Jingle* match = nullptr;
    for (const Jingle& jingle : JINGLES)
        if (word == jingle.codeWord) {
            match = &jingle;
            break;
        }

    // Cleared before the match is acted on, so the request is used up even when no code word fits
    // and the next title skips normally.
    playJingle = false;
    skippedIntro = true;
    // Without a matching word the skip still differs from the usual one: the flash lasts two
    // seconds and the menu music starts again from silence.
    if (!match) {
        removeIntroLayer(2);
        restartMenuMusic();
        return;
    }
    playJingleFor(*match);
}

void TitleState::confirm() {
    if (titleText) titleText->animation->play("press");
    if (FlxG::camera) FlxG::camera->flash(kWhite, 1);
    if (FlxG::sound) FlxG::sound->play(Paths::sound("confirmMenu"), 0.7);
    // Blocks further presses during the one-second wait and is not lowered again here, so the
    // state is switched only once.
    transitioning = true;
    WeakRef<TitleState> weak = self<TitleState>();
    makeRef<FlxTimer>()->start(1, [weak](const Ref<FlxTimer>&) {
        Ref<TitleState> title = weak.lock();
        if (!title) return;
        if (title->mustUpdate) MusicBeatState::switchState(makeRef<OutdatedState>());
        else MusicBeatState::switchState(makeRef<MainMenuState>());
        // Set when the title is actually left, for either target. Being static, it silences the
        // credit script on every later visit.
        closedState = true;
    });
}

void TitleState::update(double elapsed) {
    // Takes the position from the music itself, not from summed frame times, so the two do not
    // drift apart. It is set before the base update at the end of this method.
    if (musicPlaying()) Conductor::songPosition = FlxG::sound->music->time();

    Ref<Controls> input = controls();
    bool pressedEnter = (FlxG::keys && FlxG::keys->justPressed(FlxKey::ENTER)) || (input && input->ACCEPT());
    if (FlxG::gamepads) {
        Ref<FlxGamepad> pad = FlxG::gamepads->lastActive();
        if (pad && pad->justPressed(FlxGamepadInputID::START)) pressedEnter = true;
    }

    // Until this visit's picture exists a press has nothing to skip or confirm.
    if (initialized && introBuilt_) {
        // The two cases exclude each other, so the press that skips the intro cannot also confirm;
        // leaving takes another press.
        if (pressedEnter && !transitioning && skippedIntro) confirm();
        else if (pressedEnter && !skippedIntro) skipIntro();
    }

    if (swagShader) {
        // The hue moves by 0.1 per second whatever the frame rate: half a second of input shifts
        // it by 0.05. Left and right together cancel out.
        if (input && input->UI_LEFT()) swagShader->set_hue(swagShader->hue - elapsed * 0.1);
        if (input && input->UI_RIGHT()) swagShader->set_hue(swagShader->hue + elapsed * 0.1);
    }

    MusicBeatState::update(elapsed);
}

Ref<FlxState> TitleState::newInstance() const { return makeRef<TitleState>(); }

// Refills the key lists in place, so anything sharing those pointers sees the start keys too. The
// pointers must not be null here.
void TitleState::resetForTests() {
    *muteKeys = {48};
    *volumeDownKeys = {109, 189};
    *volumeUpKeys = {107, 187};
    initialized = false;
    closedState = false;
    playJingle = false;
    updateVersion.clear();
}

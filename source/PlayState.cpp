// The play state's data: statics, construction and the by-name table.
#include "PlayState.h"

#include "AchievementObject.h"
#include "AttachedSprite.h"
#include "BGSprite.h"
#include "BackgroundDancer.h"
#include "BackgroundGirls.h"
#include "Boyfriend.h"
#include "Character.h"
#include "DebugLuaText.h"
#include "DialogueBox.h"
#include "DialogueBoxVexel.h"
#include "HealthIcon.h"
#include "ModchartSprite.h"
#include "Note.h"
#include "NoteSplash.h"
#include "StrumNote.h"
#include "WiggleEffect.h"
#include "core/ClassBuilder.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxObject.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/ui/FlxBar.h"
#include "flixel/util/FlxTimer.h"
#include "openfl/Event.h"

// Turns the header's two member lists into storage, reset code and a by-name table, and binds the
// methods so that scripts can call them by string. Both lists work the same way: a small helper
// macro is defined, the list is run through it, and the helper is undefined again. The statics
// list is expanded three times here, for definition, reset and registration, and the field list
// once, so an entry added in the header reaches every place without an edit here. Where a script's
// loosely typed arguments do not fit a method's signature, a lambda converts them first.
#define PLAYSTATE_DEFINE_STATIC(type, name, init) type PlayState::name = init;
// S(int, storyDifficulty, 1) becomes int PlayState::storyDifficulty = 1; and so on in list order.
// A type or value with a bare comma would be split into extra macro arguments, because angle
// brackets and braces do not protect commas as parentheses do.
PLAYSTATE_STATICS(PLAYSTATE_DEFINE_STATIC)
#undef PLAYSTATE_DEFINE_STATIC

ArrayRef PlayState::defaultRatingStuff() {
    // The last two thresholds are the Int 1; readers convert them to Float.
    return ValueArray::make({
        ValueArray::make({"You Suck!", 0.2}),
        ValueArray::make({"Shit", 0.4}),
        ValueArray::make({"Bad", 0.5}),
        ValueArray::make({"Bruh", 0.6}),
        ValueArray::make({"Meh", 0.69}),
        ValueArray::make({"Nice", 0.7}),
        ValueArray::make({"Good", 0.8}),
        ValueArray::make({"Great", 0.9}),
        ValueArray::make({"Sick!", 1}),
        ValueArray::make({"Perfect!!", 1}),
    });
}

// The comma between the two strings could not stand inside the field list's braces, so the entry
// calls this function instead. It runs for each new play state.
SharedList<std::string> PlayState::defaultDialogue() { return {"blah blah blah", "coolswag"}; }

SharedList<std::string> PlayState::defaultSingAnimations() { return {"singLEFT", "singDOWN", "singUP", "singRIGHT"}; }

// Creating the object needs its full type, which is included here; the header only declares it.
Ref<WiggleEffect> PlayState::makeWiggleEffect() { return makeRef<WiggleEffect>(); }

namespace {

// A key event given by name: a record with "keyCode", or the key code itself.
KeyboardEvent keyEventOf(const char* type, const Value& event) {
    // A record with keyCode 65 and the bare number 65 both give an event for key 65.
    const Value code = event.isRecord() ? event.asRecord()->get("keyCode") : event;
    return KeyboardEvent(type, code.toInt());
}

}  // namespace

PlayState::PlayState(Ref<TransitionData> transIn, Ref<TransitionData> transOut)
    : MusicBeatState(std::move(transIn), std::move(transOut)) {}

// Defined here, where the includes complete the member types that the header only
// forward-declares.
PlayState::~PlayState() = default;

void PlayState::resetForTests() {
// The initial value is evaluated again, so ratingStuff gets a newly built array. Each value in the
// list must therefore work in an assignment as well as in a definition. Instance fields are not
// touched.
#define PLAYSTATE_RESET_STATIC(type, name, init) name = init;
    PLAYSTATE_STATICS(PLAYSTATE_RESET_STATIC)
#undef PLAYSTATE_RESET_STATIC
}

REFLECT_CLASS(PlayState, "PlayState", MusicBeatState) {
// The registered name is the member's own spelling, so renaming a static in the list also renames
// it for scripts.
#define PLAYSTATE_REGISTER_STATIC(type, name, init) c.staticField(#name, &PlayState::name);
    PLAYSTATE_STATICS(PLAYSTATE_REGISTER_STATIC)
#undef PLAYSTATE_REGISTER_STATIC
    c.staticMethod("cancelMusicFadeTween", &PlayState::cancelMusicFadeTween);

#define PLAYSTATE_REGISTER_FIELD(type, name, init) c.field(#name, &PlayState::name);
// songSpeed is the one property in the list. A write by name runs set_songSpeed, while a plain C++
// assignment to the member skips it.
#define PLAYSTATE_REGISTER_PROPERTY(type, name, init, setter) c.property(#name, &PlayState::name, &PlayState::setter);
    PLAYSTATE_FIELDS(PLAYSTATE_REGISTER_FIELD, PLAYSTATE_REGISTER_PROPERTY)
#undef PLAYSTATE_REGISTER_FIELD
#undef PLAYSTATE_REGISTER_PROPERTY

    // Methods by name, bound to the instance; arguments convert to the
    // parameter types (missing numbers 0, null strings kept where a
    // parameter may be null, objects class-checked).
    // Screen operations.
    c.method("create", &PlayState::create);
    // A pointer to a virtual method still dispatches virtually, so a subclass's override is what
    // runs when a script calls this name.
    c.method("update", &PlayState::update);
    c.method("destroy", &PlayState::destroy);
    c.method("beatHit", &PlayState::beatHit);
    c.method("stepHit", &PlayState::stepHit);
    // The chart, characters and camera.
    c.method("generateSong", &PlayState::generateSong);
    c.method("generateStaticArrows", &PlayState::generateStaticArrows);
    // A method pointer does not carry C++ default arguments, so trailing defaults are repeated in
    // braces. Change them together with the header's.
    c.method("startCharacterPos", &PlayState::startCharacterPos, {false});
    c.method("startCharacterLua", &PlayState::startCharacterLua);
    c.method("reloadHealthBarColors", &PlayState::reloadHealthBarColors);
    c.method("addCharacterToList", &PlayState::addCharacterToList);
    c.method("moveCameraSection", &PlayState::moveCameraSection, {0});
    c.method("moveCamera", &PlayState::moveCamera);
    c.method("snapCamFollowToPos", &PlayState::snapCamFollowToPos);
    c.method("tweenCamIn", &PlayState::tweenCamIn);
    c.method("tweenCamera", [](PlayState& s, double zoom, double time, FunctionRef ease) {
        // A script's easing function runs through the value bridge; none is linear.
        EaseFunction curve = FlxEase::linear;
        // The lambda holds its own reference to the script function, which keeps it alive for as
        // long as the tween keeps the curve. Each call passes the progress as a single argument.
        if (ease) curve = [ease](double t) { return (*ease)(std::vector<Value>{t}).toFloat(); };
        s.tweenCamera(zoom, time, curve);
    });
    c.method("tweenStrumLineNotes", &PlayState::tweenStrumLineNotes);
    // Scripts.
    c.method("callOnLuas", [](PlayState& s, std::string event, ArrayRef args) {
        // The arguments are copied out of the script's array, and a null array counts as no
        // arguments.
        return s.callOnLuas(event, args ? std::vector<Value>(args->begin(), args->end()) : std::vector<Value>{});
    });
    c.method("setOnLuas", &PlayState::setOnLuas);
    c.method("removeLua", [](PlayState& s, Value host) {
        // Scripts hold a handle, not the host itself, so it is unwrapped first. A value that is no
        // such handle is ignored.
        if (auto handle = host.asObject<ScriptHostHandle>()) s.removeLua(handle->host);
    });
    c.method("addTextToDebug", &PlayState::addTextToDebug);
    // Rating and receptors.
    c.method("RecalculateRating", &PlayState::RecalculateRating);
    c.method("StrumPlayAnim", &PlayState::StrumPlayAnim);
    c.method("getControl", &PlayState::getControl);
    // Notes, speed and music.
    c.method("set_songSpeed", &PlayState::set_songSpeed);
    c.method("clearNotesBefore", &PlayState::clearNotesBefore);
    c.method("KillNotes", &PlayState::KillNotes);
    // The comparison is static, so the instance is accepted only to fit the method table and is
    // not used; sortByTime below does the same.
    c.method("sortByShit", [](PlayState&, Ref<Note> a, Ref<Note> b) { return PlayState::sortByShit(a, b); });
    // Countdown, song start, hits and misses, the song's end.
    c.method("startCountdown", &PlayState::startCountdown);
    c.method("startSong", &PlayState::startSong);
    c.method("setSongTime", &PlayState::setSongTime);
    c.method("resyncVocals", &PlayState::resyncVocals);
    c.method("skipDialogue", &PlayState::skipDialogue);
    c.method("startNextDialogue", &PlayState::startNextDialogue);
    c.method("onSongComplete", &PlayState::onSongComplete);
    c.method("goodNoteHit", &PlayState::goodNoteHit);
    c.method("noteMiss", &PlayState::noteMiss);
    // The default matters here: a missing number would otherwise convert to 0, and the call would
    // count as a miss in direction 0 instead of 1.
    c.method("noteMissPress", &PlayState::noteMissPress, {1});
    c.method("opponentNoteHit", &PlayState::opponentNoteHit);
    c.method("spawnNoteSplashOnNote", &PlayState::spawnNoteSplashOnNote);
    c.method("spawnNoteSplash", &PlayState::spawnNoteSplash, {Value()});
    c.method("popUpScore", &PlayState::popUpScore);
    c.method("keyShit", &PlayState::keyShit);
    // Key handling: the event is a record with "keyCode" or the key code itself.
    c.method("getKeyFromEvent", &PlayState::getKeyFromEvent);
    // The script supplies just the key; the event type is fixed by which method it calls.
    c.method("onKeyPress", [](PlayState& s, Value event) { s.onKeyPress(keyEventOf(EventType::KEY_DOWN, event)); });
    c.method("onKeyRelease", [](PlayState& s, Value event) { s.onKeyRelease(keyEventOf(EventType::KEY_UP, event)); });
    c.method("onFocus", &PlayState::onFocus);
    c.method("onFocusLost", &PlayState::onFocusLost);
    c.method("finishSong", &PlayState::finishSong, {false});
    c.method("endSong", &PlayState::endSong);
    c.method("doDeathCheck", &PlayState::doDeathCheck, {false});
    c.method("openChartEditor", &PlayState::openChartEditor);
    // A null array gives an empty tag list, and each entry is turned into text before the check.
    c.method("checkForAchievement", [](PlayState& s, ArrayRef names) {
        std::vector<std::string> tags;
        if (names)
            for (std::size_t i = 0; i < names->size(); ++i) tags.push_back(Std::string(names->at(i)));
        // No unlocked achievement reaches the script as null, not as an empty string.
        auto tag = s.checkForAchievement(tags);
        return tag ? Value(*tag) : Value();
    });
    c.method("startAchievement", &PlayState::startAchievement);
    c.method("achievementEnd", &PlayState::achievementEnd);
    // Chart events.
    c.method("checkEventNote", &PlayState::checkEventNote);
    c.method("triggerEventNote", &PlayState::triggerEventNote);
    // The method takes a record, so the script's value is converted first; eventPushed below needs
    // the same step.
    c.method("eventNoteEarlyTrigger", [](PlayState& s, Value event) { return s.eventNoteEarlyTrigger(event.asRecord()); });
    c.method("eventPushed", [](PlayState& s, Value event) { s.eventPushed(event.asRecord()); });
    c.method("sortByTime", [](PlayState&, Value a, Value b) { return PlayState::sortByTime(a, b); });
    // Built-in stages.
    c.method("trainStart", &PlayState::trainStart);
    c.method("updateTrainPos", &PlayState::updateTrainPos);
    c.method("trainReset", &PlayState::trainReset);
    c.method("fastCarDrive", &PlayState::fastCarDrive);
    c.method("resetFastCar", &PlayState::resetFastCar);
    c.method("killHenchmen", &PlayState::killHenchmen);
    c.method("resetLimoKill", &PlayState::resetLimoKill);
    c.method("lightningStrikeShit", &PlayState::lightningStrikeShit);
    c.method("tvLineSpawn", &PlayState::tvLineSpawn);
    c.method("spawnRandomImages", &PlayState::spawnRandomImages);

    // Dialogue and the story intros.
    c.method("startDialogue", &PlayState::startDialogue, {Value()});
    // A script that plays its own intro can call this to hand over to the countdown.
    c.method("startAndEnd", &PlayState::startAndEnd);
    c.method("startVideo", &PlayState::startVideo);
    c.method("schoolIntro", &PlayState::schoolIntro);
}

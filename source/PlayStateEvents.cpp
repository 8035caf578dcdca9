// The play state's chart events: the built-in actions of the thirteen names
// the chart editor offers, then the report to the scripts.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#include "BGSprite.h"
#include "BackgroundGirls.h"
#include "Boyfriend.h"
#include "Character.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "HealthIcon.h"
#include "ModchartSprite.h"
#include "PlayState.h"
#include "core/Std.h"
#include "core/StringTools.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/ColorTween.h"
#include "flixel/tweens/misc/VarTween.h"

namespace {

// An event record's value as text; an absent or null value is "".
std::string eventText(const RecordRef& record, std::string_view key) {
    // Numbers become text too, 1 giving "1", so the actions below need to parse only one form.
    const Value& v = record->get(key);
    if (v.isNull()) return "";
    return v.isString() ? v.asString() : Std::string(v);
}

// A float from an event value; a text that is no number gives the fallback.
double floatOr(const std::string& text, double fallback) {
    // An empty field parses to NaN and so takes the fallback, while an explicit "0" stays 0.
    double value = Std::parseFloat(text);
    return std::isnan(value) ? fallback : value;
}

// The character an event names: "bf", "boyfriend" or the integer 1 the
// player, "gf", "girlfriend" or 2 the girlfriend, anything else the opponent.
Ref<Character> namedCharacter(const PlayState& state, const std::string& lowerName) {
    // An empty optional never equals 1 or 2, so a word that is no number simply falls through to
    // the opponent. The name must already be in lower case.
    std::optional<std::int32_t> number = Std::parseInt(lowerName);
    if (lowerName == "bf" || lowerName == "boyfriend" || number == 1) return state.boyfriend;
    if (lowerName == "gf" || lowerName == "girlfriend" || number == 2) return state.gf;
    return state.dad;
}

// The default of -1 leaves heyTimer alone; zero or more overwrites it. Forcing the animation
// restarts it even if it is already playing.
void playSpecial(const Ref<Character>& character, const std::string& animation, double heyTime = -1) {
    if (!character) return;
    character->playAnim(animation, true);
    character->specialAnim = true;
    if (heyTime >= 0) character->heyTimer = heyTime;
}

void addCameraZoom(PlayState& state, const std::string& value1, const std::string& value2) {
    Ref<FlxCamera> game = FlxG::camera;
    // The limit is tested before the zoom is added, so 1.34 may still rise to 1.355, after which
    // further events are refused. The scene camera's zoom decides for the HUD as well.
    if (!ClientPrefs::camZooms || !game || !(game->zoom < 1.35)) return;
    game->zoom += floatOr(value1, 0.015);
    if (state.camHUD) state.camHUD->zoom += floatOr(value2, 0.03);
}

void cameraFollowPos(PlayState& state, const std::string& value1, const std::string& value2) {
    double x = Std::parseFloat(value1), y = Std::parseFloat(value2);
    const bool anyNumber = !std::isnan(x) || !std::isnan(y);
    // Cleared first, so an event with two empty values releases the camera. One number is enough
    // to force a position, the other axis becoming 0: "300" and "" give (300, 0).
    state.isCameraOnForcedPos = false;
    if (!anyNumber) return;
    if (state.camFollow) state.camFollow->set(std::isnan(x) ? 0 : x, std::isnan(y) ? 0 : y);
    state.isCameraOnForcedPos = true;
}

void hey(PlayState& state, const std::string& value1, const std::string& value2) {
    // The digits differ from namedCharacter(): here "0" is the player and "1" the girlfriend. Any
    // other text, an empty one included, makes both react.
    const std::string who = StringTools::toLowerCase(StringTools::trim(value1));
    int reacting = 2;
    if (who == "0" || who == "bf" || who == "boyfriend") reacting = 0;
    else if (who == "1" || who == "gf" || who == "girlfriend") reacting = 1;
    double time = Std::parseFloat(value2);
    // Empty, zero and negative times all become 0.6.
    if (std::isnan(time) || time <= 0) time = 0.6;

    if (reacting != 0) {
        // An opponent that is a girlfriend character stands in her place and she is hidden, so the
        // cheer goes to the opponent.
        if (state.dad && StringTools::startsWith(state.dad->curCharacter, "gf")) playSpecial(state.dad, "cheer", time);
        else playSpecial(state.gf, "cheer", time);
        if (PlayState::curStage == "mall") {
            if (state.bottomBoppers) state.bottomBoppers->animation->play("hey", true);
            state.heyTimer = time;
        }
    }
    if (reacting != 1) playSpecial(state.boyfriend, "hey", time);
}

// One camera of "Screen Shake": "duration, intensity".
void shakeCamera(const Ref<FlxCamera>& camera, const std::string& text) {
    // The text gives the duration first, but shake() takes the intensity first: "0.5, 0.05" shakes
    // for 0.5 s at intensity 0.05. A missing part counts as 0, and then nothing shakes. The last
    // argument lets a new shake replace a running one.
    std::vector<std::string> parts = StringTools::split(text, ",");
    auto part = [&](std::size_t i) { return i < parts.size() ? floatOr(StringTools::trim(parts[i]), 0) : 0.0; };
    const double duration = part(0), intensity = part(1);
    if (camera && duration > 0 && intensity != 0) camera->shake(intensity, duration, nullptr, true);
}

void setGfSpeed(PlayState& state, const std::string& value1) {
    std::optional<std::int32_t> beats = Std::parseInt(value1);
    // An empty, zero or negative value falls back to 1, so this event never leaves gfSpeed below
    // 1.
    state.gfSpeed = beats && *beats >= 1 ? *beats : 1;
}

void triggerBgGhouls(PlayState& state) {
    if (PlayState::curStage != "schoolEvil" || ClientPrefs::lowQuality || !state.bgGhouls) return;
    state.bgGhouls->dance(true);
    state.bgGhouls->visible = true;
}

// ---- "Change Character" ----

// Shows the role's character of that name (loaded now when the role's map
// lacks it) in place of the shown one, which stays in its group practically
// invisible. False when the shown one is already that character or absent.
template <class Role>
bool swapCharacter(PlayState& state, Ref<Role>& shown, const MapRef& map, int type, const std::string& name) {
    if (!shown || !map || shown->curCharacter == name) return false;
    // Loading here can stall the song for a moment; eventPushed() requests the characters named by
    // chart events ahead of time so that they are found in the map.
    if (!map->has(name)) state.addCharacterToList(name, type);
    Ref<Role> next = map->get(name).template asObject<Role>();
    // When the character could not be loaded, the shown one is left untouched.
    if (!next) return false;
    // The alpha is read before the old character is dimmed and then handed to the new one, so a
    // half-faded role stays half-faded. The old character stays in the map and can be swapped back
    // in without loading.
    const double lastAlpha = shown->alpha();
    shown->setAlpha(0.00001);
    // `shown` is a reference to the play state's own field, so this assignment is what changes the
    // current character for everyone else.
    shown = next;
    shown->setAlpha(lastAlpha);
    return true;
}

void changeIcon(const Ref<HealthIcon>& icon, const Ref<Character>& character) {
    if (icon && character) icon->changeIcon(character->healthIcon.value_or("face"));
}

void changeCharacter(PlayState& state, const std::string& value1, const std::string& value2) {
    // The role words are matched exactly, in lower case. Otherwise the text is read as a number, 0
    // the player, 1 the opponent and 2 the girlfriend; "bf" is no number and so ends up as 0.
    int type = 0;
    if (value1 == "gf" || value1 == "girlfriend") type = 2;
    else if (value1 == "dad" || value1 == "opponent") type = 1;
    else type = Std::parseInt(value1).value_or(0);

    switch (type) {
        case 0:
            if (swapCharacter(state, state.boyfriend, state.boyfriendMap, 0, value2))
                changeIcon(state.iconP1, state.boyfriend);
            // Scripts get the name even when nothing was swapped; the icon changes only after a
            // real swap.
            if (state.boyfriend) state.setOnLuas("boyfriendName", state.boyfriend->curCharacter);
            break;
        case 1: {
            // Must be copied before the swap, which replaces state.dad; the old name is needed to
            // tell whether the girlfriend's place is being left.
            const std::string before = state.dad ? state.dad->curCharacter : "";
            if (swapCharacter(state, state.dad, state.dadMap, 1, value2)) {
                // An opponent that is a girlfriend character takes her place.
                const bool wasGf = StringTools::startsWith(before, "gf");
                const bool isGf = StringTools::startsWith(state.dad->curCharacter, "gf");
                // From "gf" to "pico" she is shown again, and from "dad" to "gf" she is hidden.
                // From "dad" to "pico" neither branch runs, so a visibility set by a script
                // survives.
                if (state.gf && !isGf && wasGf) state.gf->visible = true;
                else if (state.gf && isGf) state.gf->visible = false;
                changeIcon(state.iconP2, state.dad);
            }
            if (state.dad) state.setOnLuas("dadName", state.dad->curCharacter);
            break;
        }
        case 2:
            // A stage that hides the girlfriend never creates her, so there is nobody to replace.
            // She has no icon to update either.
            if (!state.gf) break;
            swapCharacter(state, state.gf, state.gfMap, 2, value2);
            state.setOnLuas("gfName", state.gf->curCharacter);
            break;
        default: break;
    }
    state.reloadHealthBarColors();
}

// ---- "Change Scroll Speed" ----

void changeScrollSpeed(PlayState& state, const std::string& value1, const std::string& value2) {
    const double multiplier = floatOr(value1, 1), duration = floatOr(value2, 0);
    // The multiplier applies to the chart's speed and the player's setting, not to the current
    // speed, so repeated events do not compound. A chart speed of 2, a setting of 1.5 and a value
    // of 0.5 give 1.5.
    const double target = PlayState::SONG.getFloat("speed", 1) *
                          ClientPrefs::getGameplaySetting("scrollspeed", 1).toFloat() * multiplier;
    if (!(duration > 0)) {
        state.set_songSpeed(target);
        return;
    }
    // A running speed tween goes on: the newer one is the one kept in
    // songSpeedTween, and an older one ending leaves it alone.
    WeakRef<PlayState> weak = state.weakSelf<PlayState>();
    // The callback has to recognise its own tween, which does not exist until tween() returns, so
    // it reads this holder, filled in afterwards. The holder is weak because the tween owns the
    // callback, and a strong reference would keep both alive.
    auto done = std::make_shared<WeakRef<FlxTween>>();
    TweenOptions options;
    options.ease = FlxEase::linear;
    options.onComplete = [weak, done](const Ref<FlxTween>&) {
        Ref<PlayState> owner = weak.lock();
        if (owner && owner->songSpeedTween && owner->songSpeedTween == done->lock()) owner->songSpeedTween = nullptr;
    };
    Ref<FlxTween> tween = FlxTween::tween(state.self<PlayState>(), {{"songSpeed", target}}, duration, options);
    *done = tween;
    state.songSpeedTween = tween;
}

// ---- "Blammed Lights" ----

constexpr int LIGHT_COLOURS[5][3] = {
    {49, 162, 253},   // blue
    {49, 253, 140},   // green
    {247, 148, 247},  // pink
    {249, 109, 99},   // red
    {251, 166, 51},   // orange
};

TweenOptions quadInOut(TweenCallback onComplete) {
    TweenOptions options;
    options.ease = FlxEase::quadInOut;
    options.onComplete = std::move(onComplete);
    return options;
}

void cancelTween(Ref<FlxTween>& tween) {
    // Cancelling does not run onComplete, so the field keeps the dead tween; callers must
    // overwrite or clear it.
    if (tween) tween->cancel();
}

// The characters the lights tint: the player, the girlfriend, the opponent.
std::vector<Ref<Character>> litCharacters(const PlayState& state) {
    std::vector<Ref<Character>> chars;
    // The player is converted explicitly so that the list has a single element type. Absent
    // characters are left out, so callers need no null checks.
    for (const Ref<Character>& c : {Ref<Character>(state.boyfriend), state.gf, state.dad})
        if (c) chars.push_back(c);
    return chars;
}

// A one-second colour tween of the character, which clears its colorTween
// when it completes.
void tintCharacter(const Ref<Character>& character, FlxColor from, FlxColor to) {
    // The old tween must stop first, or two of them would write the colour in the same frame.
    cancelTween(character->colorTween);
    WeakRef<Character> weak = character;
    auto done = std::make_shared<WeakRef<FlxTween>>();
    Ref<FlxTween> tween = FlxTween::color(character, 1, from, to, quadInOut([weak, done](const Ref<FlxTween>&) {
        Ref<Character> owner = weak.lock();
        // Clears the field only if it still holds this tween, so a newer tint is not forgotten.
        if (owner && owner->colorTween && owner->colorTween == done->lock()) owner->colorTween = nullptr;
    }));
    *done = tween;
    character->colorTween = tween;
}

// A one-second fade of a sprite's alpha kept in the field `slot` of the play
// state, which clears the field when it completes.
void fadeInto(PlayState& state, Ref<FlxTween> PlayState::*slot, const Ref<FlxSprite>& sprite, double alpha) {
    // `slot` names a field of the play state, which lets one function serve both the overlay's
    // fade and the window's. The holder works as in changeScrollSpeed().
    cancelTween(state.*slot);
    WeakRef<PlayState> weak = state.weakSelf<PlayState>();
    auto done = std::make_shared<WeakRef<FlxTween>>();
    Ref<FlxTween> tween = FlxTween::tween(sprite, {{"alpha", alpha}}, 1, quadInOut([weak, done, slot](const Ref<FlxTween>&) {
        Ref<PlayState> owner = weak.lock();
        if (owner && (*owner).*slot && (*owner).*slot == done->lock()) (*owner).*slot = nullptr;
    }));
    *done = tween;
    state.*slot = tween;
}

void hideAll(const Ref<FlxTypedGroup<BGSprite>>& group) {
    if (!group) return;
    for (const Ref<BGSprite>& light : group->members.snapshot())
        if (light) light->visible = false;
}

// Member index of the group, shown at full alpha; null when there is none.
Ref<BGSprite> showLight(const Ref<FlxTypedGroup<BGSprite>>& group, int index) {
    // An index of -1 is normal: lightsOff() passes it when no light is on, and the null result
    // means there is no window to fade.
    if (!group || index < 0 || index >= group->size()) return nullptr;
    Ref<BGSprite> light = group->members[static_cast<std::size_t>(index)];
    if (!light) return nullptr;
    light->visible = true;
    // An earlier fade may have left this window at alpha 0, where making it visible would show
    // nothing.
    light->setAlpha(1);
    return light;
}

void lightsOn(PlayState& state, int lightId) {
    // Numbers above 5 pick a random light other than the current one: with 3 lit, 6 gives 1, 2, 4
    // or 5. The caller guarantees at least 1, which keeps the table index below in range.
    if (lightId > 5) lightId = FlxG::random->int_(1, 5, std::vector<int>{state.curLightEvent});
    const int* rgb = LIGHT_COLOURS[lightId - 1];
    const FlxColor colour = FlxColor::fromRGB(rgb[0], rgb[1], rgb[2]);
    state.curLightEvent = lightId;

    const Ref<ModchartSprite> black = state.blammedLightsBlack;
    // Coming from dark, the overlay fades in and the characters turn from white to the light's
    // colour over the same second. Without an overlay this branch is taken each time.
    if (!black || black->alpha() == 0) {
        if (black) fadeInto(state, &PlayState::blammedLightsBlackTween, black, 1);
        for (const Ref<Character>& c : litCharacters(state)) tintCharacter(c, FlxColor::WHITE, colour);
    } else {
        // Already lit: the new colour shows at once.
        cancelTween(state.blammedLightsBlackTween);
        // Any fade has to be stopped here, or its next step would overwrite the full alpha set
        // below. The same holds for the characters' colour tweens.
        state.blammedLightsBlackTween = nullptr;
        black->setAlpha(1);
        for (const Ref<Character>& c : litCharacters(state)) {
            cancelTween(c->colorTween);
            c->colorTween = nullptr;
            c->setColor(colour);
        }
    }
    if (PlayState::curStage == "philly" && state.phillyCityLightsEvent) {
        hideAll(state.phillyCityLightsEvent);
        showLight(state.phillyCityLightsEvent, lightId - 1);
    }
}

void lightsOff(PlayState& state) {
    // An overlay that is already clear gets no fade.
    if (const Ref<ModchartSprite> black = state.blammedLightsBlack; black && black->alpha() != 0)
        fadeInto(state, &PlayState::blammedLightsBlackTween, black, 0);
    if (PlayState::curStage == "philly") {
        // Hiding comes before the lookup below, which makes the one lit window visible again so
        // that its fade can be seen.
        hideAll(state.phillyCityLights);
        hideAll(state.phillyCityLightsEvent);
        // The window that was lit fades out.
        if (Ref<BGSprite> lit = showLight(state.phillyCityLightsEvent, state.curLightEvent - 1))
            fadeInto(state, &PlayState::phillyCityLightsEventTween, lit, 0);
    }
    // Starts from the colour shown now, so a tint interrupted halfway fades back without a jump.
    for (const Ref<Character>& c : litCharacters(state)) tintCharacter(c, FlxColor(c->color()), FlxColor::WHITE);
    state.curLight = 0;
    // Reset last, because the window lookup above still needs the old number. At 0, the next event
    // with that number turns the light on again.
    state.curLightEvent = 0;
}

void blammedLights(PlayState& state, const std::string& value1) {
    const int lightId = Std::parseInt(value1).value_or(0);
    // Repeating the current number switches off: "3" and then "3" again is on, then off. A number
    // above 5 never equals the current light, so it always switches on. Empty, zero and negative
    // values switch off.
    if (lightId > 0 && lightId != state.curLightEvent) lightsOn(state, lightId);
    else lightsOff(state);
}

}  // namespace

void PlayState::checkEventNote() {
    while (!eventNotes.empty()) {
        // Holds a reference of its own, so the record outlives whatever the event does to the
        // list.
        RecordRef first = eventNotes.front();
        if (!first) {
            // An entry a script replaced by something else fires nothing.
            eventNotes.erase(0);
            continue;
        }
        // The loop stops at the first event that is not due, so the list must be ordered by
        // strumTime. Events that fell due together all fire in this one call: at position 1000,
        // those at 990 and 1000 fire and one at 1010 waits.
        if (Conductor::songPosition < first->get("strumTime").toFloat()) break;
        triggerEventNote(eventText(first, "event"), eventText(first, "value1"), eventText(first, "value2"));
        // The event may have changed the list (a script killing the notes):
        // drop this very record, wherever it is now.
        eventNotes.remove(first);
    }
}

void PlayState::triggerEventNote(const NullableString& eventName, const NullableString& value1,
                                 const NullableString& value2) {
    // The built-in actions see a null value as empty text; the originals are kept because the
    // scripts at the end are told the difference.
    const std::string name = eventName.value_or(""), v1 = value1.value_or(""), v2 = value2.value_or("");
    if (!eventName) {
        // A nameless event has no action of its own.
    } else if (name == "Add Camera Zoom") {
        addCameraZoom(*this, v1, v2);
    } else if (name == "Alt Idle Animation") {
        if (Ref<Character> character = namedCharacter(*this, StringTools::toLowerCase(v1))) {
            // The suffix must be set before the recalculation, which works out the idle for the
            // new suffix.
            character->idleSuffix = v2;
            character->recalculateDanceIdle();
        }
    } else if (name == "BG Freaks Expression") {
        if (bgGirls) bgGirls->swapDanceType();
    } else if (name == "Blammed Lights") {
        blammedLights(*this, v1);
    } else if (name == "Camera Follow Pos") {
        cameraFollowPos(*this, v1, v2);
    } else if (name == "Change Character") {
        changeCharacter(*this, v1, v2);
    } else if (name == "Change Scroll Speed") {
        // Under a constant scroll type the event does not happen at all.
        if (songSpeedType == "constant") return;
        changeScrollSpeed(*this, v1, v2);
    } else if (name == "Hey!") {
        hey(*this, v1, v2);
    } else if (name == "Kill Henchmen") {
        killHenchmen();
    } else if (name == "Play Animation") {
        // The order is reversed here: value 1 is the animation and value 2 the character. An empty
        // value 2 means the opponent.
        playSpecial(namedCharacter(*this, StringTools::toLowerCase(StringTools::trim(v2))), v1);
    } else if (name == "Screen Shake") {
        // Value 1 describes the scene camera's shake and value 2 the HUD's, so either can shake
        // alone.
        shakeCamera(camGame, v1);
        shakeCamera(camHUD, v2);
    } else if (name == "Set GF Speed") {
        setGfSpeed(*this, v1);
    } else if (name == "Trigger BG Ghouls") {
        triggerBgGhouls(*this);
    }
    auto text = [](const NullableString& s) { return s ? Value(*s) : Value(); };
    // Scripts are told after the built-in action and therefore see its result. Names without a
    // built-in action arrive here too, which is how a script can implement events of its own.
    callOnLuas("onEvent", {text(eventName), text(value1), text(value2)});
}

int PlayState::sortByTime(const Value& a, const Value& b) {
    double first = a.get("strumTime").toFloat(), second = b.get("strumTime").toFloat();
    // Earlier times sort first, the order checkEventNote() depends on; equal times compare as 0.
    if (first < second) return -1;
    if (first > second) return 1;
    return 0;
}

double PlayState::eventNoteEarlyTrigger(const RecordRef& event) {
    const Value name = event ? event->get("event") : Value();
    Value answer = callOnLuas("eventEarlyTrigger", {name});
    // A non-zero number from a script wins. Zero or any other type counts as no answer and falls
    // through to the built-in lead, which is 280 for "Kill Henchmen" and 0 otherwise.
    if (answer.isNumber() && answer.asFloat() != 0) return answer.asFloat();
    return name.isString() && name.asString() == "Kill Henchmen" ? 280 : 0;
}

void PlayState::eventPushed(const RecordRef& event) {
    if (!event) return;
    const std::string name = eventText(event, "event");
    if (name == "Change Character") {
        std::string which = eventText(event, "value1");
        // The unsigned char parameter matters: passing std::tolower a negative char, as bytes
        // beyond ASCII can be, is undefined.
        std::transform(which.begin(), which.end(), which.begin(), [](unsigned char c) { return std::tolower(c); });
        int type = 0;
        if (which == "1" || which == "gf" || which == "girlfriend") type = 2;
        else if (which == "0" || which == "dad" || which == "opponent") type = 1;
        else type = Std::parseInt(which).value_or(0);
        // Asks for the character while the chart is being read, so the later swap need not load it
        // in the middle of the song.
        addCharacterToList(eventText(event, "value2"), type);
    }
    // The map serves as a set: each event name is recorded once, however often the chart uses it.
    if (eventPushedMap && !eventPushedMap->has(name)) eventPushedMap->set(name, true);  // null after creation
}

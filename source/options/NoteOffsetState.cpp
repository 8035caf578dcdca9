/*
 * Runs a calibration screen with two modes that edit ClientPrefs directly, so changes count at
 * once and leaving has nothing to confirm. create() sets up three cameras, builds the stage, the
 * combo sprites and the delay bar, and then lets updateMode() show the set that belongs to
 * onComboMenu. Each update() sends input to the current mode: combo input goes through setOffset()
 * and repositionCombo(), delay input through barPercent and updateNoteDelay(). After that it hands
 * the music time to Conductor, and beatHit() answers the beats with dancing, a camera zoom and a
 * falling text.
 */
#include "options/NoteOffsetState.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Alphabet.h"
#include "BGSprite.h"
#include "Character.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "CustomFadeTransition.h"
#include "Paths.h"
#include "core/ClassBuilder.h"
#include "core/Std.h"
#include "core/ValueArray.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxCameraFrontEnd.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/ui/FlxBar.h"
#include "options/OptionsState.h"

namespace {

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
int roundHalfUp(double value) { return toInt32(std::floor(value + 0.5)); }

}  // namespace

REFLECT_CLASS(NoteOffsetState, "options.NoteOffsetState", MusicBeatState) {
    c.field("boyfriend", &NoteOffsetState::boyfriend);
    c.field("gf", &NoteOffsetState::gf);
    c.field("camHUD", &NoteOffsetState::camHUD);
    c.field("camGame", &NoteOffsetState::camGame);
    c.field("camOther", &NoteOffsetState::camOther);
    c.field("coolText", &NoteOffsetState::coolText);
    c.field("rating", &NoteOffsetState::rating);
    c.field("comboNums", &NoteOffsetState::comboNums);
    c.field("dumbTexts", &NoteOffsetState::dumbTexts);
    c.field("barPercent", &NoteOffsetState::barPercent);
    c.field("delayMin", &NoteOffsetState::delayMin);
    c.field("delayMax", &NoteOffsetState::delayMax);
    c.field("timeBarBG", &NoteOffsetState::timeBarBG);
    c.field("timeBar", &NoteOffsetState::timeBar);
    c.field("timeTxt", &NoteOffsetState::timeTxt);
    c.field("beatText", &NoteOffsetState::beatText);
    c.field("beatTween", &NoteOffsetState::beatTween);
    c.field("changeModeText", &NoteOffsetState::changeModeText);
    c.field("holdTime", &NoteOffsetState::holdTime);
    c.field("onComboMenu", &NoteOffsetState::onComboMenu);
    // Scripts see the drag state as null, true or false. Writing anything that is not a bool ends
    // the drag.
    c.property(
        "holdingObjectType",
        [](NoteOffsetState& s) { return s.holdingObjectType ? Value(*s.holdingObjectType) : Value(); },
        [](NoteOffsetState& s, const Value& v) {
            s.holdingObjectType = v.isBool() ? std::optional<bool>(v.asBool()) : std::nullopt;
        });
    c.field("startMousePos", &NoteOffsetState::startMousePos);
    c.field("startComboOffset", &NoteOffsetState::startComboOffset);
    c.field("zoomTween", &NoteOffsetState::zoomTween);
    c.field("lastBeatHit", &NoteOffsetState::lastBeatHit);
    c.method("createTexts", &NoteOffsetState::createTexts);
    c.method("reloadTexts", &NoteOffsetState::reloadTexts);
    c.method("repositionCombo", &NoteOffsetState::repositionCombo);
    c.method("updateMode", &NoteOffsetState::updateMode);
    c.method("updateNoteDelay", &NoteOffsetState::updateNoteDelay);
}

NoteOffsetState::NoteOffsetState()
    : startMousePos(makeRef<FlxPoint>()), startComboOffset(makeRef<FlxPoint>()) {}

Ref<FlxState> NoteOffsetState::newInstance() const { return makeRef<NoteOffsetState>(); }

int NoteOffsetState::offsetAt(int index) { return ClientPrefs::comboOffsetAt(index); }

// The index must be 0 to 3: rating x, rating y, numbers x, numbers y. A positive y offset means
// up.
void NoteOffsetState::setOffset(int index, int value) {
    // The store was checked at load: four numbers.
    if (!ClientPrefs::comboOffset || ClientPrefs::comboOffset->size() < 4) {
        // A missing or short array is replaced by a full one first, filled from offsetAt, so that
        // writing one entry leaves the other three at the values being read now.
        ClientPrefs::comboOffset = ValueArray::make({offsetAt(0), offsetAt(1), offsetAt(2), offsetAt(3)});
    }
    ClientPrefs::comboOffset->items[static_cast<std::size_t>(index)] = value;
}

void NoteOffsetState::create() {
    camGame = makeRef<FlxCamera>();
    camHUD = makeRef<FlxCamera>();
    camOther = makeRef<FlxCamera>();
    // Alpha 0 lets the stage show through the two upper cameras.
    camHUD->bgColor = 0x00000000;
    camOther->bgColor = 0x00000000;
    // The order sets the layers: game, then HUD, then camOther on top, which the fade uses. The
    // two added with false are no default targets, so a sprite without a camera of its own lands
    // on camGame and HUD objects must call setCamera.
    FlxG::cameras->reset(camGame);
    FlxG::cameras->add(camHUD, false);
    FlxG::cameras->add(camOther, false);
    FlxG::cameras->setDefaultDrawTarget(camGame, true);
    CustomFadeTransition::nextCamera = camOther;
    FlxG::camera->scroll->set(120, 130);
    // Keeps this screen updating while a substate, such as the transition, is open above it.
    persistentUpdate = true;
    FlxG::sound->pause();

    buildStage();
    buildCombo();
    buildDelayBar();

    auto strip = makeRef<FlxSprite>();
    strip->makeGraphic(FlxG::width, 40, 0xFF000000);
    strip->scrollFactor->set(0, 0);
    strip->setAlpha(0.6);
    strip->setCamera(camHUD);
    add(strip);

    changeModeText = makeRef<FlxText>(0, 4, FlxG::width, "", 32);
    changeModeText->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFF, "center");
    changeModeText->scrollFactor->set(0, 0);
    changeModeText->setCamera(camHUD);
    add(changeModeText);

    // Needs everything from buildCombo() and buildDelayBar() as well as changeModeText, since it
    // uses them without null checks.
    updateMode();
    // At 128 BPM a beat lasts 60000 / 128 = 468.75 ms.
    Conductor::changeBPM(128);
    FlxG::sound->playMusic(Paths::music("offsetSong"), 1);
    MusicBeatState::create();
}

void NoteOffsetState::buildStage() {
    // The call order below is the draw order, back to front. The scroll factor gives depth: with
    // the camera at 120, 130 the back wall at -600, -200 and factor 0.9 appears at -708, -317
    // before zoom.
    auto add1 = [this](const char* image, double x, double y, double scroll, double scale, bool flip = false) {
        auto sprite = makeRef<BGSprite>(image, x, y, scroll, scroll);
        if (scale != 1) {
            sprite->setGraphicSize(toInt32(sprite->width * scale));
            // setGraphicSize only changes the scale; the hitbox has to be brought in line
            // afterwards.
            sprite->updateHitbox();
        }
        sprite->flipX = flip;
        add(sprite);
    };
    add1("stageback", -600, -200, 0.9, 1);
    add1("stagefront", -650, 600, 0.9, 1.1);
    if (!ClientPrefs::lowQuality) {
        add1("stage_light", -125, -100, 0.9, 1.1);
        add1("stage_light", 1225, -100, 0.9, 1.1, true);
        add1("stagecurtains", -500, -300, 1.3, 0.9);
    }

    gf = makeRef<Character>(400, 130, "gf");
    // The character's own offset is added to the stage position, so it can only be applied once
    // the character has been constructed.
    gf->x += gf->positionArray[0];
    gf->y += gf->positionArray[1];
    gf->scrollFactor->set(0.95, 0.95);
    boyfriend = makeRef<Character>(770, 100, "bf", true);
    boyfriend->x += boyfriend->positionArray[0];
    boyfriend->y += boyfriend->positionArray[1];
    // Added in this order, boyfriend is drawn in front of gf.
    add(gf);
    add(boyfriend);
}

void NoteOffsetState::buildCombo() {
    // Not added to the state, so it is neither drawn nor updated. Only its x matters: on a screen
    // 1280 wide it is 448.
    coolText = makeRef<FlxText>(0, 0, 0, "", 32);
    coolText->screenCenter();
    coolText->x = FlxG::width * 0.35;

    rating = makeRef<FlxSprite>(0, 0, Paths::image("sick"));
    rating->setCamera(camHUD);
    rating->setGraphicSize(toInt32(rating->width * 0.7));
    // The hitbox must match the drawn size, because centring and the mouse test both use width and
    // height.
    rating->updateHitbox();
    rating->antialiasing = ClientPrefs::globalAntialiasing;
    add(rating);

    comboNums = makeRef<FlxTypedSpriteGroup<FlxSprite>>();
    comboNums->setCamera(camHUD);
    add(comboNums);
    // Three random digits, 43 pixels apart at x 0, 43 and 86. The group is still at 0, 0 here, so
    // these are also their places within it.
    for (int k = 0; k < 3; ++k) {
        const int digit = FlxG::random->int_(0, 9);
        auto number = makeRef<FlxSprite>(43 * k, 0, Paths::image("num" + std::to_string(digit)));
        number->setCamera(camHUD);
        number->setGraphicSize(toInt32(number->width * 0.5));
        number->updateHitbox();
        number->antialiasing = ClientPrefs::globalAntialiasing;
        comboNums->add(number);
    }

    dumbTexts = makeRef<FlxTypedGroup<FlxText>>();
    dumbTexts->setCamera(camHUD);
    add(dumbTexts);
    // The texts must exist before repositionCombo(), which ends by filling them through
    // reloadTexts().
    createTexts();
    repositionCombo();
}

void NoteOffsetState::buildDelayBar() {
    beatText = makeRef<Alphabet>(0, 0, "Beat Hit!", true, false, 0.05, 0.6);
    beatText->setX(beatText->x + 260);
    beatText->setAlpha(0);
    beatText->acceleration->y = 250;
    beatText->visible = false;
    add(beatText);

    timeTxt = makeRef<FlxText>(0, 600, FlxG::width, "", 32);
    timeTxt->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFF, "center", FlxTextBorderStyle::OUTLINE, 0xFF000000);
    timeTxt->scrollFactor->set(0, 0);
    timeTxt->setBorderSize(2);
    timeTxt->visible = false;
    timeTxt->setCamera(camHUD);

    // Starts the bar at the saved delay. timeTxt must already exist, because updateNoteDelay()
    // writes to it.
    barPercent = ClientPrefs::noteOffset;
    updateNoteDelay();

    timeBarBG = makeRef<FlxSprite>(0, timeTxt->y + 8, Paths::image("timeBar"));
    timeBarBG->setGraphicSize(toInt32(timeBarBG->width * 1.2));
    timeBarBG->updateHitbox();
    timeBarBG->setCamera(camHUD);
    timeBarBG->screenCenter(FlxAxes::X);
    timeBarBG->visible = false;

    // Four pixels lower and eight smaller in both directions than its background, which leaves a
    // frame of four pixels on each side.
    timeBar = makeRef<FlxBar>(0, timeBarBG->y + 4, FlxBarFillDirection::LEFT_TO_RIGHT,
                              toInt32(timeBarBG->width - 8), toInt32(timeBarBG->height - 8), nullptr, "", delayMin,
                              delayMax);
    // The screen owns the bar, so a strong reference in the bar's callback would keep both alive
    // for good. If the screen is gone the bar reads 0.
    WeakRef<NoteOffsetState> weak = weakSelf<NoteOffsetState>();
    timeBar->setValueSource([weak] {
        Ref<NoteOffsetState> screen = weak.lock();
        return screen ? screen->barPercent : 0.0;
    });
    timeBar->scrollFactor->set(0, 0);
    timeBar->screenCenter(FlxAxes::X);
    timeBar->createFilledBar(0xFF000000, 0xFFFFFFFF);
    // Over the range of 500 ms one division is 0.625 ms, finer than the whole milliseconds that
    // are stored.
    timeBar->numDivisions = 800;
    timeBar->visible = false;
    timeBar->setCamera(camHUD);

    // Background, bar and text are added in draw order, so the text stays readable on top.
    add(timeBarBG);
    add(timeBar);
    add(timeTxt);
}

void NoteOffsetState::createTexts() {
    for (int i = 0; i < 4; ++i) {
        // The rows land at y 48, 78, 132 and 162: the last two move down another 24, which
        // separates the numbers pair from the rating pair.
        auto text = makeRef<FlxText>(10, 48 + i * 30, 0, "", 24);
        text->setFormat(Paths::font("vcr.ttf"), 24, 0xFFFFFFFF, "left", FlxTextBorderStyle::OUTLINE, 0xFF000000);
        text->scrollFactor->set(0, 0);
        text->setBorderSize(2);
        dumbTexts->add(text);
        text->setCamera(camHUD);
        if (i > 1) text->y += 24;
    }
}

void NoteOffsetState::reloadTexts() {
    auto pair = [](int a, int b) { return "[" + std::to_string(offsetAt(a)) + ", " + std::to_string(offsetAt(b)) + "]"; };
    const std::string texts[4] = {"Rating Offset:", pair(0, 1), "Numbers Offset:", pair(2, 3)};
    // Stops at whichever ends first, the four strings or the group, and passes over null members.
    for (std::size_t i = 0; i < 4 && i < dumbTexts->members.size(); ++i)
        if (const auto& text = dumbTexts->members[i]) text->setText(texts[i]);
}

void NoteOffsetState::repositionCombo() {
    // Centring again on every call gives a fixed starting point; without it the offsets would add
    // up from call to call. With the anchor at 448, an x offset of 10 puts the rating at 418, and
    // a y offset of 5 puts it 65 above the centre.
    rating->screenCenter();
    rating->x = coolText->x - 40 + offsetAt(0);
    rating->y -= 60 + offsetAt(1);
    comboNums->screenCenter();
    comboNums->setX(coolText->x - 90 + offsetAt(2));
    // The y offset is subtracted because screen y grows downwards; a larger value lifts the
    // numbers.
    comboNums->setY(comboNums->y + 80 - offsetAt(3));
    reloadTexts();
}

void NoteOffsetState::updateMode() {
    rating->visible = onComboMenu;
    comboNums->visible = onComboMenu;
    dumbTexts->visible = onComboMenu;
    timeBarBG->visible = !onComboMenu;
    timeBar->visible = !onComboMenu;
    timeTxt->visible = !onComboMenu;
    beatText->visible = !onComboMenu;
    std::string title = onComboMenu ? "< Combo Offset (Press Accept to Switch) >"
                                    : "< Note/Beat Delay (Press Accept to Switch) >";
    // Changes only a to z, so the brackets, slash and spaces in the title stay as they are.
    for (char& c : title)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    changeModeText->setText(title);
    // The pointer is needed only for dragging, so it is hidden in delay mode.
    if (FlxG::mouse) FlxG::mouse->visible = onComboMenu;
}

void NoteOffsetState::updateNoteDelay() {
    // Only the stored setting is rounded. barPercent keeps its fraction, so that small steps from
    // a held key can add up over several frames.
    ClientPrefs::noteOffset = roundHalfUp(barPercent);
    timeTxt->setText("Current offset: " + std::to_string(toInt32(std::floor(barPercent))) + " ms");
}

void NoteOffsetState::update(double elapsed) {
    const int step = FlxG::keys && FlxG::keys->pressed(FlxKey::SHIFT) ? 10 : 1;
    Ref<Controls> input = controls();
    if (onComboMenu) {
        updateComboKeys(step);
        updateComboMouse();
        if (input && input->get_RESET()) {
            // All four offsets are cleared before the sprites are placed again, once.
            for (int i = 0; i < 4; ++i) setOffset(i, 0);
            repositionCombo();
        }
    } else {
        updateDelayKeys(elapsed);
    }

    // Comes after the mode's own input, so the newly chosen mode first gets input in the next
    // frame.
    if (input && input->get_ACCEPT()) {
        onComboMenu = !onComboMenu;
        updateMode();
    }
    if (input && input->get_BACK()) leave();

    // Set before the base update, so that the base class works with this frame's music time and
    // not the last one's.
    if (FlxG::sound->music) Conductor::songPosition = FlxG::sound->music->time();
    MusicBeatState::update(elapsed);
}

void NoteOffsetState::updateComboKeys(int step) {
    if (!FlxG::keys) return;
    struct Move {
        int key, index, sign;
    };
    // Arrows move the rating (0 and 1), WASD the numbers (2 and 3); up counts as positive. With
    // SHIFT, a press of UP raises entry 1 by 10.
    static constexpr Move moves[] = {
        {FlxKey::LEFT, 0, -1}, {FlxKey::RIGHT, 0, 1}, {FlxKey::UP, 1, 1}, {FlxKey::DOWN, 1, -1},
        {FlxKey::A, 2, -1},    {FlxKey::D, 2, 1},     {FlxKey::W, 3, 1},  {FlxKey::S, 3, -1},
    };
    bool moved = false;
    for (const Move& move : moves) {
        // Reacts to the press alone, so holding a key does not repeat. Several keys in one frame
        // all count, and opposite ones cancel out.
        if (!FlxG::keys->justPressed(move.key)) continue;
        setOffset(move.index, offsetAt(move.index) + move.sign * step);
        moved = true;
    }
    if (moved) repositionCombo();
}

void NoteOffsetState::updateComboMouse() {
    if (!FlxG::mouse) return;
    // Edges count as inside. Size is passed in because the sprite group gives it through
    // getWidth() and getHeight(), a plain sprite through its fields.
    auto inside = [](const Ref<FlxPoint>& p, const FlxObject& object, double width, double height) {
        const double dx = p->x - object.x, dy = p->y - object.y;
        return dx >= 0 && dx <= width && dy >= 0 && dy <= height;
    };
    if (FlxG::mouse->justPressed()) {
        holdingObjectType = std::nullopt;
        // Read through camHUD, the camera that draws both objects.
        Ref<FlxPoint> at = FlxG::mouse->getScreenPosition(camHUD);
        startMousePos->set(at->x, at->y);
        // The numbers are tested first, so they win where they overlap the rating. A press on
        // neither leaves no drag active.
        if (inside(at, *comboNums, comboNums->getWidth(), comboNums->getHeight())) {
            holdingObjectType = true;
            startComboOffset->set(offsetAt(2), offsetAt(3));
        } else if (inside(at, *rating, rating->width, rating->height)) {
            holdingObjectType = false;
            startComboOffset->set(offsetAt(0), offsetAt(1));
        }
    }
    if (FlxG::mouse->justReleased()) {
        holdingObjectType = std::nullopt;
    } else if (holdingObjectType && FlxG::mouse->justMoved) {
        Ref<FlxPoint> at = FlxG::mouse->getScreenPosition(camHUD);
        const int first = *holdingObjectType ? 2 : 0;
        // Measured from where the drag began, not from the last frame, so rounding errors do not
        // add up. Grabbed at x 400 with offset 10 and moved to 425, it gives 35.
        setOffset(first, roundHalfUp(at->x - startMousePos->x + startComboOffset->x));
        // Screen y runs down and the offset runs up, hence the two sign changes. Grabbed at y 300
        // with offset 20 and moved to 290: -(290 - 300 - 20) = 30.
        setOffset(first + 1, -roundHalfUp(at->y - startMousePos->y - startComboOffset->y));
        repositionCombo();
    }
}

void NoteOffsetState::updateDelayKeys(double elapsed) {
    Ref<Controls> input = controls();
    if (!input) return;
    if (input->get_UI_LEFT_P()) {
        // A tap steps from the stored whole number, so it drops any fraction left in barPercent by
        // holding: 12.6 is stored as 13, and a tap to the left gives 12.
        barPercent = std::clamp(ClientPrefs::noteOffset - 1, delayMin, delayMax);
        updateNoteDelay();
    } else if (input->get_UI_RIGHT_P()) {
        barPercent = std::clamp(ClientPrefs::noteOffset + 1, delayMin, delayMax);
        updateNoteDelay();
    }
    double direction = 1;
    if (input->get_UI_LEFT() || input->get_UI_RIGHT()) {
        holdTime += elapsed;
        // With both keys down, left wins.
        if (input->get_UI_LEFT()) direction = -1;
    }
    // Letting go of either key restarts the wait, even if the other is still down.
    if (input->get_UI_LEFT_R() || input->get_UI_RIGHT_R()) {
        holdTime = 0;
    } else if (holdTime > 0.5) {
        // After half a second of holding, the delay runs at 100 ms per second whatever the frame
        // rate, so the full range takes five seconds. The casts are needed because std::clamp
        // wants three values of one type.
        barPercent = std::clamp(barPercent + 100 * elapsed * direction, static_cast<double>(delayMin),
                                static_cast<double>(delayMax));
        updateNoteDelay();
    }
    // Handled last, so it overrides a step made in the same frame.
    if (input->get_RESET()) {
        holdTime = 0;
        barPercent = 0;
        updateNoteDelay();
    }
}

void NoteOffsetState::leave() {
    // Both tweens are stopped before the switch, so they no longer change the camera zoom and the
    // text while the screen is going away.
    if (zoomTween) zoomTween->cancel();
    if (beatTween) beatTween->cancel();
    zoomTween = nullptr;
    beatTween = nullptr;
    persistentUpdate = false;
    // Must be set before switchState(), so the fade out is drawn by the topmost camera here.
    CustomFadeTransition::nextCamera = camOther;
    MusicBeatState::switchState(makeRef<OptionsState>());
    FlxG::sound->playMusic(Paths::music("freakyMenu"), 1);
    if (FlxG::mouse) FlxG::mouse->visible = false;
}

void NoteOffsetState::beatHit() {
    MusicBeatState::beatHit();
    // A beat reported twice is answered once.
    if (lastBeatHit == curBeat) return;
    if (curBeat % 2 == 0) {
        boyfriend->dance();
        gf->dance();
    }
    // True on beats 2, 6, 10 and so on. Four beats last 1875 ms at 128 BPM, so the one second
    // tweens normally end before the next round.
    if (curBeat % 4 == 2) {
        FlxG::camera->zoom = 1.15;
        // A tween still running would pull at the same zoom value as the new one.
        if (zoomTween) zoomTween->cancel();
        WeakRef<NoteOffsetState> weak = weakSelf<NoteOffsetState>();
        TweenOptions zoomOptions;
        zoomOptions.ease = FlxEase::circOut;
        // Clears the field when the tween ends, so later code does not cancel a finished one. The
        // weak reference keeps the tween from holding the screen alive.
        zoomOptions.onComplete = [weak](const Ref<FlxTween>&) {
            if (Ref<NoteOffsetState> screen = weak.lock()) screen->zoomTween = nullptr;
        };
        zoomTween = FlxTween::tween(FlxG::camera, {{"zoom", 1.0}}, 1, zoomOptions);

        beatText->setAlpha(1);
        beatText->setY(320);
        // Against the downward acceleration of 250 the text rises for 0.6 seconds, 45 pixels up to
        // y 275, then starts to fall while it fades out within the second.
        beatText->velocity->y = -150;
        if (beatTween) beatTween->cancel();
        TweenOptions fadeOptions;
        fadeOptions.ease = FlxEase::sineIn;
        fadeOptions.onComplete = [weak](const Ref<FlxTween>&) {
            if (Ref<NoteOffsetState> screen = weak.lock()) screen->beatTween = nullptr;
        };
        beatTween = FlxTween::tween(beatText, {{"alpha", 0.0}}, 1, fadeOptions);
    }
    lastBeatHit = curBeat;
}

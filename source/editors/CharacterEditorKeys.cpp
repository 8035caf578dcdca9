// The character editor's frame: the current-animation label, the guard of
// its text fields, leaving, the camera keys, stepping through the
// animations and moving their offsets pixel by pixel.
#include <array>
#include <string>
#include <string_view>

#include "Character.h"
#include "FlxUIDropDownMenuCustom.h"
#include "PlayState.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"
#include "editors/CharacterEditorState.h"
#include "editors/MasterEditorMenu.h"
#include "editors/TextEntryGuard.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/text/FlxText.h"

namespace {

constexpr double MAX_ZOOM = 3;
constexpr double MIN_ZOOM = 0.1;
// Pixels per second: cameraKeys multiplies it by the elapsed time.
constexpr double CAMERA_SPEED = 500;

// Both helpers answer false while there is no keyboard object, so their callers need no check of
// their own.
bool held(int key) { return FlxG::keys && FlxG::keys->pressed(key); }
bool just(int key) { return FlxG::keys && FlxG::keys->justPressed(key); }

// Entry i of a record's "offsets" (0 when missing or not a number).
double offsetEntry(const Value& record, std::size_t i) {
    const Value& offsets = record.get("offsets");
    return offsets.isArray() && i < offsets.size() && offsets.at(i).isNumber() ? offsets.at(i).toFloat() : 0.0;
}

// The record's "offsets" list for writing: a new one when it has none.
ArrayRef writableOffsets(const Value& record) {
    const Value& offsets = record.get("offsets");
    if (ArrayRef list = offsets.asArray()) return list;
    ArrayRef list = ValueArray::make();
    // The new list is stored in the record before it is returned, so what the caller writes into
    // it reaches the record.
    if (RecordRef fields = record.asRecord()) fields->set("offsets", Value(list));
    else if (MapRef map = record.asMap()) map->set(Value("offsets"), Value(list));
    return list;
}

}  // namespace

void CharacterEditorState::update(double elapsed) {
    showCurrentAnimName();

    const std::array<Ref<FlxUIInputText>, 5> guarded{animationInputText, imageInputText, healthIconInputText,
                                                     animationNameInputText, animationIndicesInputText};
    // The editor's keys include letters such as E, Q, W and S, so typing in a field would zoom and
    // step animations. A blocked frame runs just the base update.
    if (TextEntryGuard::blocksKeys(*this, {guarded, {}, {}, true})) {
        MusicBeatState::update(elapsed);
        return;
    }

    // An open character list also holds back the keys, but the ghost below still follows the
    // character.
    if (!charDropDown || !charDropDown->isOpen()) {
        if (just(FlxKey::ESCAPE)) {
            leave();
            // Returns at once, so a frame that leaves the editor runs neither the other keys nor
            // the base update.
            return;
        }
        cameraKeys(elapsed);
        // animationKeys indexes the records without testing for an empty list, so this check has
        // to stay in front of it.
        if (char_ && !records().empty()) animationKeys();
    }

    if (ghostChar && char_) ghostChar->setPosition(char_->x, char_->y);
    MusicBeatState::update(elapsed);
}

void CharacterEditorState::showCurrentAnimName() {
    if (!textAnim || !char_) return;
    const std::vector<Value>& list = records();
    // curAnim can point past the end after a removal; the label is then blanked instead of reading
    // a record that is not there.
    if (curAnim < 0 || static_cast<std::size_t>(curAnim) >= list.size()) {
        if (!textAnim->text().empty()) textAnim->setText("");
        return;
    }
    // A named empty string gives the reference below something that outlives the statement when
    // the record has no text under "anim".
    static const std::string noName;
    static constexpr std::string_view ERROR_MARK = " (ERROR!)";
    const Value& name = list[static_cast<std::size_t>(curAnim)].get("anim");
    const std::string& anim = name.isString() ? name.asString() : noName;
    Ref<FlxAnimation> found = char_->animation ? char_->animation->getByName(anim) : nullptr;
    const bool playable = found && found->numFrames() > 0;
    // Compared first: a frame whose label does not change builds no text.
    const std::string& shown = textAnim->text();
    // The length test is needed beside the other two: for "sing", the label "singLEFT (ERROR!)"
    // has the right start and end but 17 characters instead of 13.
    const bool same = playable ? shown == anim
                               : shown.size() == anim.size() + ERROR_MARK.size() && shown.starts_with(anim) &&
                                     shown.ends_with(ERROR_MARK);
    if (!same) textAnim->setText(playable ? anim : anim + std::string(ERROR_MARK));
}

void CharacterEditorState::leave() {
    if (goToPlayState)
        MusicBeatState::switchState(makeRef<PlayState>());
    else
        MasterEditorMenu::returnFromEditor();
    if (FlxG::mouse) FlxG::mouse->visible = false;
}

void CharacterEditorState::cameraKeys(double elapsed) {
    if (camEditor) {
        if (just(FlxKey::R)) camEditor->zoom = 1;
        if (held(FlxKey::E) && camEditor->zoom < MAX_ZOOM) {
            // The step grows with the zoom, so zooming feels even at any scale: 0.1 seconds at
            // zoom 2 adds 0.2. The clamp catches a long frame that would jump past the limit.
            camEditor->zoom += elapsed * camEditor->zoom;
            if (camEditor->zoom > MAX_ZOOM) camEditor->zoom = MAX_ZOOM;
        }
        if (held(FlxKey::Q) && camEditor->zoom > MIN_ZOOM) {
            camEditor->zoom -= elapsed * camEditor->zoom;
            if (camEditor->zoom < MIN_ZOOM) camEditor->zoom = MIN_ZOOM;
        }
    }
    if (!camFollow || !(held(FlxKey::I) || held(FlxKey::J) || held(FlxKey::K) || held(FlxKey::L))) return;
    // A frame of 0.016 seconds moves the camera 8 pixels, or 32 with SHIFT.
    const double d = CAMERA_SPEED * elapsed * (held(FlxKey::SHIFT) ? 4 : 1);
    if (held(FlxKey::I)) camFollow->y -= d;
    else if (held(FlxKey::K)) camFollow->y += d;
    if (held(FlxKey::J)) camFollow->x -= d;
    else if (held(FlxKey::L)) camFollow->x += d;
}

void CharacterEditorState::animationKeys() {
    const std::vector<Value>& list = records();
    const int count = static_cast<int>(list.size());
    const bool previous = just(FlxKey::W), next = just(FlxKey::S);
    if (previous) --curAnim;
    if (next) ++curAnim;
    // Wraps at both ends: with 5 records, W at 0 goes to -1 and then 4, and S at 4 goes to 5 and
    // then 0. It runs even without a key press, so curAnim is a valid position for the code below
    // and for moveOffset.
    if (curAnim < 0) curAnim = count - 1;
    if (curAnim >= count) curAnim = 0;

    // Read only when a key acts: a frame without one allocates nothing.
    auto anim = [&] { return list[static_cast<std::size_t>(curAnim)].getString("anim"); };
    if (previous || next || just(FlxKey::SPACE)) {
        char_->playAnim(anim(), true);
        genBoyOffsets();
    }

    if (just(FlxKey::T)) {
        if (RecordRef fields = list[static_cast<std::size_t>(curAnim)].asRecord())
            fields->set("offsets", Value(ValueArray::make({Value(0), Value(0)})));
        // The record and the registered offsets are separate stores, so a reset has to reach both.
        setOffsets(anim(), 0, 0);
        genBoyOffsets();
    }

    const int step = held(FlxKey::SHIFT) ? 10 : 1;
    // A larger offset draws the sprite further left or up.
    if (just(FlxKey::LEFT)) moveOffset(step, 0);
    if (just(FlxKey::RIGHT)) moveOffset(-step, 0);
    if (just(FlxKey::UP)) moveOffset(0, step);
    if (just(FlxKey::DOWN)) moveOffset(0, -step);
}

// Shifts the current record's offsets by (dx, dy) and passes the result on to the character and
// the ghost. It relies on curAnim having been wrapped into range by animationKeys.
void CharacterEditorState::moveOffset(int dx, int dy) {
    const Value& record = records()[static_cast<std::size_t>(curAnim)];
    const std::string anim = record.getString("anim");
    const double x = offsetEntry(record, 0) + dx;
    const double y = offsetEntry(record, 1) + dy;
    // Both entries are written, so a short list read as 0 keeps what it shows.
    ArrayRef offsets = writableOffsets(record);
    offsets->set(0, Value(x));
    offsets->set(1, Value(y));
    setOffsets(anim, x, y);

    char_->playAnim(anim, false);
    const auto& ghostAnim = ghostChar->animation->curAnim;
    const auto& charAnim = char_->animation->curAnim;
    // The ghost is played again only while it shows the same animation; otherwise its own pose is
    // left alone.
    if (ghostAnim && charAnim && ghostAnim->name == charAnim->name) ghostChar->playAnim(charAnim->name, false);
    genBoyOffsets();
}

void CharacterEditorState::setOffsets(const std::string& anim, double x, double y) {
    char_->addOffset(anim, x, y);
    ghostChar->addOffset(anim, x, y);
    syncTypedRecords();
}

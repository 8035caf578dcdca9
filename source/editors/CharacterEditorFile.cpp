// The character editor's file: the record it writes through the save dialog
// and the template record "Load Template" puts in place of the character's.
#include "Character.h"
#include "core/Json.h"
#include "core/ValueArray.h"
#include "core/ValueMap.h"
#include "core/ValueRecord.h"
#include "editors/CharacterEditorState.h"
#include "openfl/net/FileReference.h"

const char* const CharacterEditorState::TEMPLATE_CHARACTER = R"({
	"animations": [
		{"offsets": [0, 0], "indices": [], "fps": 24, "anim": "idle", "loop": false, "name": "Dad idle dance"},
		{"offsets": [0, 0], "indices": [], "fps": 24, "anim": "singLEFT", "loop": false, "name": "Dad Sing Note LEFT"},
		{"offsets": [0, 0], "indices": [], "fps": 24, "anim": "singDOWN", "loop": false, "name": "Dad Sing Note DOWN"},
		{"offsets": [0, 0], "indices": [], "fps": 24, "anim": "singUP", "loop": false, "name": "Dad Sing Note UP"},
		{"offsets": [0, 0], "indices": [], "fps": 24, "anim": "singRIGHT", "loop": false, "name": "Dad Sing Note RIGHT"}
	],
	"no_antialiasing": false,
	"image": "characters/DADDY_DEAREST",
	"position": [0, 0],
	"healthicon": "face",
	"flip_x": false,
	"healthbar_colors": [161, 161, 161],
	"camera_position": [0, 0],
	"sing_duration": 6.1,
	"scale": 1
})";

namespace {

Value pairValue(const std::array<double, 2>& pair) { return Value(ValueArray::make({Value(pair[0]), Value(pair[1])})); }

// A copy that shares no list or record with the original.
Value deepCopy(const Value& value) {
    // Containers are rebuilt entry by entry, so {"offsets": [0, 0]} becomes a new record holding a
    // new list, while other values fall through to the end and are returned as they are. The
    // recursion needs a tree without cycles, which parsed JSON is.
    if (ArrayRef list = value.asArray()) {
        ArrayRef copy = ValueArray::make();
        for (const Value& item : list->items) copy->push(deepCopy(item));
        return Value(copy);
    }
    if (RecordRef record = value.asRecord()) {
        RecordRef copy = ValueRecord::make();
        for (const auto& [key, item] : record->entries()) copy->set(key, deepCopy(item));
        return Value(copy);
    }
    if (MapRef map = value.asMap()) {
        MapRef copy = ValueMap::make();
        for (const auto& [key, item] : map->entries()) copy->set(key, deepCopy(item));
        return Value(copy);
    }
    return value;
}

// Reads a pair leniently: [5] gives {5, 0}, ["a", 7] gives {0, 7}, and a value that is no list
// gives {0, 0}.
std::array<double, 2> pairOf(const Value& list) {
    auto entry = [&](std::size_t i) {
        return list.isArray() && i < list.size() && list.at(i).isNumber() ? list.at(i).toFloat() : 0.0;
    };
    return {entry(0), entry(1)};
}

}  // namespace

// Gathers the character's present state into one record and hands it to the dialog with daAnim as
// the file name; the outcome arrives through the three callbacks below. The keys are the ones
// loadTemplate reads, so the two have to stay in step.
void CharacterEditorState::saveCharacter() {
    if (!char_) return;
    ArrayRef animations = ValueArray::make();
    for (const Value& record : records()) animations->push(record);
    ArrayRef colors = ValueArray::make();
    for (int channel : char_->healthColorArray) colors->push(Value(channel));

    // flip_x is taken from originalFlipX because flipX also carries the mirroring of a playable
    // character, which would otherwise end up in the file. In the same way noAntialiasing is
    // written, not antialiasing, which also depends on the user's preference. A character without
    // an icon gets a null entry.
    const Value record(ValueRecord::make({
        {"animations", Value(animations)},
        {"no_antialiasing", Value(char_->noAntialiasing)},
        {"image", Value(char_->imageFile)},
        {"position", pairValue(char_->positionArray)},
        {"healthicon", char_->healthIcon ? Value(*char_->healthIcon) : Value()},
        {"flip_x", Value(char_->originalFlipX)},
        {"healthbar_colors", Value(colors)},
        {"camera_position", pairValue(char_->cameraPosition)},
        {"sing_duration", Value(char_->singDuration)},
        {"scale", Value(char_->jsonScale)},
    }));
    fileDialog_.save(_file, record, daAnim + ".json",
                     {EditorFileDialog::bind(*this, &CharacterEditorState::onSaveComplete),
                      EditorFileDialog::bind(*this, &CharacterEditorState::onSaveCancel),
                      EditorFileDialog::bind(*this, &CharacterEditorState::onSaveError)});
}

void CharacterEditorState::onSaveComplete(const Event&) { fileDialog_.endSave(_file); }
// Cancelling closes the save the same way as finishing it; an error alone goes through failSave.
void CharacterEditorState::onSaveCancel(const Event& event) { onSaveComplete(event); }
void CharacterEditorState::onSaveError(const Event&) { fileDialog_.failSave(_file); }

void CharacterEditorState::loadTemplate() {
    if (!char_ || !ghostChar) return;
    // Parsed on first use and kept for later ones, which is why the records below are copied and
    // not handed out directly.
    if (templateRecord_.isNull()) templateRecord_ = Json::parseOrNull(TemplateCharacter, "the template character");
    const Value& parsed = templateRecord_;

    for (const Ref<Character>& character : {char_, ghostChar}) {
        // Emptied first so that no animation of the previous character remains. The two lists are
        // then filled together, so index i means the same animation in both.
        character->animOffsets.clear();
        character->animationRecords.clear();
        character->animationsArray.clear();
        const Value& animations = parsed.get("animations");
        for (std::size_t i = 0; animations.isArray() && i < animations.size(); ++i) {
            // moveOffset writes into a record's offsets list in place. Sharing that list would let
            // one nudge also alter the ghost's record and the kept template, and the next "Load
            // Template" would start from moved offsets.
            character->animationRecords.push_back(deepCopy(animations.at(i)));
            character->animationsArray.push_back(CharacterAnimRecord::fromValue(animations.at(i)));
        }
        for (const CharacterAnimRecord& anim : character->animationsArray) {
            // A record with fewer than two offsets is registered at 0, 0 and its single number is
            // not used.
            const std::array<double, 2> offsets =
                anim.offsets.size() >= 2 ? std::array<double, 2>{anim.offsets[0], anim.offsets[1]}
                                         : std::array<double, 2>{0, 0};
            character->addOffset(anim.anim, offsets[0], offsets[1]);
        }
        // Started after the offsets are registered, so the first animation finds its own entry.
        if (!character->animationsArray.empty()) character->playAnim(character->animationsArray.front().anim, true);

        character->singDuration = parsed.getFloat("sing_duration", 0);
        character->positionArray = pairOf(parsed.get("position"));
        character->cameraPosition = pairOf(parsed.get("camera_position"));
        character->imageFile = parsed.getString("image");
        character->jsonScale = parsed.getFloat("scale", 1);
        character->noAntialiasing = parsed.getBool("no_antialiasing", false);
        character->originalFlipX = parsed.getBool("flip_x", false);
        character->healthIcon = parsed.getString("healthicon");
        character->healthColorArray.clear();
        const Value& colors = parsed.get("healthbar_colors");
        for (std::size_t i = 0; colors.isArray() && i < colors.size(); ++i)
            character->healthColorArray.push_back(colors.at(i).toInt());
        // The same shift getEvent applies to a typed X: a position of [0, 0] puts the sprite at
        // OFFSET_X + 100 across and 0 down.
        character->setPosition(character->positionArray[0] + OFFSET_X + 100, character->positionArray[1]);
    }

    // These refreshes come after the loop because they work from the filled character;
    // reloadCharacterOptions, for one, copies its fields into the widgets.
    reloadCharacterImage();
    reloadCharacterDropDown();
    reloadCharacterOptions();
    resetHealthBarColor();
    updatePointerPos();
    genBoyOffsets();
}

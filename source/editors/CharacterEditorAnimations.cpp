// The character editor's "Animations" page: the records of the character
// file, added, replaced and removed, and the animation the ghost shows.
#include <algorithm>
#include <cmath>
#include <optional>

#include "Character.h"
#include "FlxUIDropDownMenuCustom.h"
#include "core/Std.h"
#include "core/StringTools.h"
#include "core/Trace.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"
#include "editors/CharacterEditorState.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"

namespace {

// A field width of 0 lets the text take its natural width instead of wrapping.
Ref<FlxText> pageLabel(double x, double y, const std::string& text) { return makeRef<FlxText>(x, y, 0, text); }

// The indices typed as "a,b,c": read only when the text holds a comma; a
// piece that is no integer counts as 0, empty pieces and negative values are
// left out.
ArrayRef typedIndices(const std::string& text) {
    ArrayRef indices = ValueArray::make();
    const std::vector<std::string> pieces = StringTools::split(StringTools::trim(text), ",");
    // "7" splits into one piece and gives an empty list; "3,,x,-1" gives [3, 0], since the empty
    // piece and -1 are dropped and x is read as 0.
    if (pieces.size() <= 1) return indices;
    for (const std::string& piece : pieces) {
        const std::int32_t value = Std::parseInt(piece).value_or(0);
        if (!piece.empty() && value >= 0) indices->push(Value(value));
    }
    return indices;
}

// Tells an animation that can be shown from one that is merely registered: a missing controller,
// an unknown name and an animation with zero frames all give false.
bool hasFrames(const Character& character, const std::string& anim) {
    Ref<FlxAnimation> found = character.animation ? character.animation->getByName(anim) : nullptr;
    return found && found->numFrames() > 0;
}

// Turns a drop-down id back into a list position. With a count of 3, "2" gives 2, while "3", "-1"
// and text that is no number give nothing.
std::optional<std::size_t> indexFromId(const std::string& id, std::size_t count) {
    const std::optional<std::int32_t> index = Std::parseInt(id);
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= count) return std::nullopt;
    return static_cast<std::size_t>(*index);
}

}  // namespace

// Builds the widgets at places derived from one another, so moving animationInputText moves most
// of the page. From its y of 85 the drop-downs land at 30, the name field at 120, the indices at
// 160 and the buttons at 190.
void CharacterEditorState::addAnimationsUI() {
    auto page = makeRef<FlxUI>();
    page->name = "Animations";

    animationInputText = makeRef<FlxUIInputText>(15, 85, 80, "", 8);
    animationNameInputText = makeRef<FlxUIInputText>(animationInputText->x, animationInputText->y + 35, 150, "", 8);
    animationIndicesInputText =
        makeRef<FlxUIInputText>(animationNameInputText->x, animationNameInputText->y + 40, 250, "", 8);
    animationNameFramerate =
        makeRef<FlxUINumericStepper>(animationInputText->x + 170, animationInputText->y, 1, 24, 0, 240, 0);
    animationLoopCheckBox = makeRef<FlxUICheckBox>(animationNameInputText->x + 170, animationNameInputText->y - 1, "",
                                                   "", "Should it Loop?", 100);
    auto addUpdateButton = makeRef<FlxButton>(70, animationIndicesInputText->y + 30, "Add/Update",
                                              [this] { addOrUpdateAnimation(); });
    auto removeButton = makeRef<FlxButton>(180, animationIndicesInputText->y + 30, "Remove", [this] { removeAnimation(); });

    // The true asks for list positions as ids, the form chooseAnimation parses. The one blank
    // entry fills the list until reloadAnimationDropDown replaces it.
    animationDropDown = makeRef<FlxUIDropDownMenuCustom>(
        15, animationInputText->y - 55, FlxUIDropDownMenuCustom::makeStrIdLabelArray({""}, true),
        [this](const std::string& id) { chooseAnimation(id); });
    ghostDropDown = makeRef<FlxUIDropDownMenuCustom>(
        animationDropDown->x + 150, animationDropDown->y, FlxUIDropDownMenuCustom::makeStrIdLabelArray({""}, true),
        [this](const std::string& id) { chooseGhost(id); });

    page->add(pageLabel(animationDropDown->x, animationDropDown->y - 18, "Animations:"));
    page->add(pageLabel(ghostDropDown->x, ghostDropDown->y - 18, "Animation Ghost:"));
    page->add(pageLabel(animationInputText->x, animationInputText->y - 18, "Animation name:"));
    page->add(pageLabel(animationNameFramerate->x, animationNameFramerate->y - 18, "Framerate:"));
    page->add(pageLabel(animationNameInputText->x, animationNameInputText->y - 18, "Animation on .XML/.TXT file:"));
    page->add(pageLabel(animationIndicesInputText->x, animationIndicesInputText->y - 18,
                        "ADVANCED - Animation Indices:"));
    page->add(animationInputText);
    page->add(animationNameInputText);
    page->add(animationIndicesInputText);
    page->add(animationNameFramerate);
    page->add(animationLoopCheckBox);
    page->add(addUpdateButton);
    page->add(removeButton);
    page->add(ghostDropDown);
    // Last, so that its open list is drawn over the rest of the page.
    page->add(animationDropDown);
    UI_characterbox->addGroup(page);
}

// Rebuilds both menus from the records, so it has to run after a change to them; until both menus
// and the character exist it does nothing.
void CharacterEditorState::reloadAnimationDropDown() {
    if (!animationDropDown || !ghostDropDown || !char_) return;
    std::vector<std::string> anims;
    // The blank first entry means no ghost. It puts the ghost ids one ahead of the record
    // positions: record 0 has id 1.
    std::vector<std::string> ghostAnims{""};
    for (const Value& record : records()) {
        anims.push_back(record.getString("anim"));
        ghostAnims.push_back(anims.back());
    }
    // This placeholder gets id 0 with no record behind it, so chooseAnimation finds the id out of
    // range and returns.
    if (anims.empty()) anims.push_back("NO ANIMATIONS");

    animationDropDown->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(anims, true));
    ghostDropDown->setData(FlxUIDropDownMenuCustom::makeStrIdLabelArray(ghostAnims, true));
    reloadGhost();
}

// Copies the chosen record into the input fields and changes neither the character nor curAnim;
// addOrUpdateAnimation and removeAnimation later work from what the fields hold.
void CharacterEditorState::chooseAnimation(const std::string& id) {
    const std::optional<std::size_t> index = indexFromId(id, records().size());
    if (!index) return;
    const CharacterAnimRecord anim = CharacterAnimRecord::fromValue(records()[*index]);
    animationInputText->setText(anim.anim);
    animationNameInputText->setText(anim.name);
    animationLoopCheckBox->setChecked(anim.loop);
    animationNameFramerate->setValue(anim.fps);
    std::vector<std::string> indices;
    for (int i : anim.indices) indices.push_back(std::to_string(i));
    // Written in the comma form typedIndices parses: [4, 5, 6] is shown as "4,5,6".
    animationIndicesInputText->setText(StringTools::join(indices, ","));
}

void CharacterEditorState::chooseGhost(const std::string& id) {
    // Starts from the state without a ghost, so the early return below, taken for the blank entry
    // or a bad id, leaves the ghost hidden and the character opaque.
    ghostChar->visible = false;
    char_->setAlpha(1);
    const std::optional<std::int32_t> index = Std::parseInt(id);
    // The bound is > rather than >= because of the blank first entry: with 3 records, ids 1 to 3
    // are valid and stand for records 0 to 2.
    if (!index || *index <= 0 || static_cast<std::size_t>(*index) > records().size()) return;
    ghostChar->visible = true;
    ghostChar->playAnim(records()[static_cast<std::size_t>(*index - 1)].getString("anim"), true);
    char_->setAlpha(0.85);
}

Value CharacterEditorState::findAnimationByName(const std::string& anim) const {
    for (const Value& record : records())
        if (record.getString("anim") == anim) return record;
    return Value();
}

// Replaces the records of the typed name with one new record at the end of the list, so an updated
// animation changes its place. A name not in the list yet is just appended.
void CharacterEditorState::addOrUpdateAnimation() {
    const std::string anim = animationInputText->text();
    ArrayRef indices = typedIndices(animationIndicesInputText->text());

    std::vector<Value>& list = records();
    // Read before the list changes, because erasing and appending shift what curAnim points at. An
    // out-of-range curAnim gives an empty name.
    const std::string lastAnim =
        curAnim >= 0 && static_cast<std::size_t>(curAnim) < list.size() ? list[static_cast<std::size_t>(curAnim)].getString("anim")
                                                                         : std::string();

    // The records this one replaces hand over their offsets; they leave the
    // list once the walk is over.
    Value offsets(ValueArray::make({Value(0), Value(0)}));
    std::vector<std::size_t> replaced;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].getString("anim") != anim) continue;
        // When several records share the name, the offsets of the last one win.
        offsets = list[i].get("offsets");
        if (char_->animation->exists(anim)) char_->animation->remove(anim);
        replaced.push_back(i);
    }
    // Erased from the back so that the positions still to come stay right: for {1, 3}, erasing 1
    // first would move the record at 3 down to 2.
    for (auto it = replaced.rbegin(); it != replaced.rend(); ++it)
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(*it));

    // The frame rate is rounded to a whole number, halves upward: 23.5 is stored as 24.
    Value record(ValueRecord::make({{"offsets", offsets},
                                    {"indices", Value(indices)},
                                    {"fps", Value(toInt32(std::floor(animationNameFramerate->value() + 0.5)))},
                                    {"anim", Value(anim)},
                                    {"loop", Value(animationLoopCheckBox->checked())},
                                    {"name", Value(animationNameInputText->text())}}));
    addAnimationTo(*char_, record);
    // Only a name without an entry starts at 0, 0; offsets already registered for a replaced
    // animation are kept.
    if (!char_->animOffsets.contains(anim)) char_->addOffset(anim, 0, 0);
    list.push_back(record);
    syncTypedRecords();

    // The animation being edited was the one at curAnim, so it has to be started again from its
    // new definition.
    if (lastAnim == anim) {
        if (hasFrames(*char_, anim)) {
            char_->playAnim(anim, true);
        } else {
            // The new definition has no frames, for instance after a mistyped prefix, so the first
            // playable record takes over and curAnim follows it. If none is playable, curAnim
            // stays as it is.
            for (std::size_t i = 0; i < list.size(); ++i) {
                const std::string name = list[i].getString("anim");
                if (!hasFrames(*char_, name)) continue;
                char_->playAnim(name, true);
                curAnim = static_cast<int>(i);
                break;
            }
        }
    }

    reloadAnimationDropDown();
    genBoyOffsets();
    Log::trace("Added/Updated animation: " + anim);
}

// Takes the first record of the typed name out of the list, along with its animation and its
// offsets; an unknown name changes nothing.
void CharacterEditorState::removeAnimation() {
    const std::string anim = animationInputText->text();
    std::vector<Value>& list = records();
    auto found = std::find_if(list.begin(), list.end(), [&](const Value& r) { return r.getString("anim") == anim; });
    if (found == list.end()) return;

    // Asked before the removal, while the controller still holds the animation whose name is
    // compared.
    const bool playing = char_->animation->curAnim && char_->animation->curAnim->name == anim;
    if (char_->animation->exists(anim)) char_->animation->remove(anim);
    char_->animOffsets.erase(anim);
    list.erase(found);
    syncTypedRecords();

    if (playing && !list.empty()) char_->playAnim(list.front().getString("anim"), true);

    reloadAnimationDropDown();
    genBoyOffsets();
    Log::trace("Removed animation: " + anim);
}

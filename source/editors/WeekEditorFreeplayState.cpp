/*
 * Shows the songs of a week record as a scrolling list and writes icon, colour and flag edits
 * straight into that record. create makes one text and one icon for each song; changeSelection
 * copies the chosen row into the widgets, and their events write back through getEvent and
 * updateBG. One index serves iconArray, grpSongs and the record's songs, so the three must keep
 * the same order. The editor box has to exist before the first changeSelection, which fills its
 * widgets. Each frame begins by asking for a freshly loaded week, which replaces the whole page.
 */
#include "editors/WeekEditorFreeplayState.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "Alphabet.h"
#include "ClientPrefs.h"
#include "HealthIcon.h"
#include "Paths.h"
#include "WeekData.h"
#include "core/ClassBuilder.h"
#include "core/Math.h"
#include "core/Std.h"
#include "core/StringTools.h"
#include "core/Trace.h"
#include "core/ValueArray.h"
#include "editors/MasterEditorMenu.h"
#include "editors/TextEntryGuard.h"
#include "editors/WeekEditorState.h"
#include "editors/WeekFileFields.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "lime/system/Clipboard.h"

REFLECT_CLASS(WeekEditorFreeplayState, "editors.WeekEditorFreeplayState", MusicBeatState) {
    c.field("weekFile", &WeekEditorFreeplayState::weekFile);
    c.field("bg", &WeekEditorFreeplayState::bg);
    c.field("grpSongs", &WeekEditorFreeplayState::grpSongs);
    c.field("curSelected", &WeekEditorFreeplayState::curSelected);
    c.method("changeSelection", &WeekEditorFreeplayState::changeSelection, {0});
    c.method("updateBG", &WeekEditorFreeplayState::updateBG);
}

namespace {

constexpr double DIMMED = 0.6;
constexpr int COMPONENT_MAX = 255;

template <class Fn>
std::function<void()> onPage(WeekEditorFreeplayState& page, Fn fn) {
    // The page owns its buttons and the buttons own these handlers, so a strong reference here
    // would close a cycle and keep the page alive. With a weak one a late click simply does
    // nothing.
    WeakRef<WeekEditorFreeplayState> weak = page.weakSelf<WeekEditorFreeplayState>();
    return [weak, fn] {
        if (Ref<WeekEditorFreeplayState> self = weak.lock()) fn(*self);
    };
}

Ref<FlxButton> centredButton(double y, double shift, const std::string& text, std::function<void()> onClick) {
    auto button = makeRef<FlxButton>(0, y, text, std::move(onClick));
    button->screenCenter(FlxAxes::X);
    button->x += shift;
    return button;
}

// The three steppers stand 70 apart: a narrow field keeps each clear of the next.
Ref<FlxUINumericStepper> colourStepper(double x, double y) {
    // After the position come a step of 20, a start value of 255, the range 0 to 255, no decimals
    // and a field 30 wide.
    return makeRef<FlxUINumericStepper>(x, y, 20, COMPONENT_MAX, 0, COMPONENT_MAX, 0, 30);
}

Ref<FlxText> label(double x, double y, const std::string& text) {
    auto made = makeRef<FlxText>(x, y, 0, text, 8);
    made->setColor(0xFF000000);
    return made;
}

// Keeps a component inside its own byte before updateBG shifts it: an unclamped green of 256 would
// become 0x10000 and add to red instead.
unsigned int component(std::int32_t value) { return static_cast<unsigned int>(std::clamp(value, 0, COMPONENT_MAX)); }

}  // namespace

WeekEditorFreeplayState::WeekEditorFreeplayState(Value week) : weekFile(WeekData::createWeekFile()) {
    if (!week.isNull()) weekFile = std::move(week);
}

// Hands over the current record, so the new page starts from the edits made so far and not from
// the template.
Ref<FlxState> WeekEditorFreeplayState::newInstance() const { return makeRef<WeekEditorFreeplayState>(weekFile); }

// curSelected is a reflected field and can be changed from outside this class, so its range is
// tested along with the empty list before it is used as an index.
bool WeekEditorFreeplayState::hasRows() const {
    return !iconArray.empty() && curSelected >= 0 && curSelected < static_cast<int>(iconArray.size());
}

// ---- building the page -----------------------------------------------------

void WeekEditorFreeplayState::create() {
    bg = makeRef<FlxSprite>(0, 0, Paths::image("menuDesat"));
    bg->antialiasing = ClientPrefs::globalAntialiasing;
    bg->setColor(0xFFFFFFFF);
    add(bg);

    grpSongs = makeRef<FlxTypedGroup<Alphabet>>();
    add(grpSongs);
    if (ArrayRef songs = WeekFileFields::songs(weekFile)) {
        for (std::size_t i = 0; i < songs->size(); ++i) {
            const Value row = songs->at(i);
            // Rows begin 70 apart from y 30, so the third song (i = 2) starts at 170. After that
            // targetY gives the row's place relative to the selection.
            auto text = makeRef<Alphabet>(0, 70.0 * static_cast<double>(i) + 30, WeekFileFields::rowName(row), true,
                                          false);
            text->isMenuItem = true;
            text->targetY = static_cast<double>(i);
            grpSongs->add(text);

            auto icon = makeRef<HealthIcon>(WeekFileFields::rowIcon(row));
            icon->sprTracker = text;
            // The icon gets the same index here as its text in grpSongs; changeSelection brightens
            // both by that one index.
            iconArray.push_back(icon);
            add(icon);
        }
    }

    addEditorBox();
    // A step of 0 leaves the selection where it is but still fills the widgets, dims the other
    // rows and tints the background.
    changeSelection();
    MusicBeatState::create();
}

void WeekEditorFreeplayState::addEditorBox() {
    UI_box = makeRef<FlxUITabMenu>(nullptr, std::vector<FlxUITabMenu::Tab>{{"Freeplay", "Freeplay"}});
    // The size is set first because the position is worked out from it: the box ends 100 from the
    // right edge and 60 from the bottom.
    UI_box->resize(250, 200);
    UI_box->setPosition(FlxG::width - UI_box->getWidth() - 100, FlxG::height - UI_box->getHeight() - 60);
    UI_box->scrollFactor->set(0, 0);
    addFreeplayUI();
    add(UI_box);

    auto blackBar = makeRef<FlxSprite>(0, 670);
    blackBar->makeGraphic(FlxG::width, 50, 0xFF000000);
    blackBar->setAlpha(0.6);
    add(blackBar);

    // Loading needs no page handle: the week arrives in a static of WeekEditorState, and the page
    // that is updating then picks it up.
    add(centredButton(685, -120, "Load Week", [] { WeekEditorState::loadWeek(); }));
    add(centredButton(685, 0, "Story Mode", onPage(*this, [](WeekEditorFreeplayState& page) {
                          MusicBeatState::switchState(makeRef<WeekEditorState>(page.weekFile));
                      })));
    add(centredButton(685, 120, "Save Week", onPage(*this, [](WeekEditorFreeplayState& page) {
                          WeekEditorState::saveWeek(page.weekFile);
                      })));
}

void WeekEditorFreeplayState::addFreeplayUI() {
    auto tab = makeRef<FlxUI>(nullptr, nullptr);
    tab->name = "Freeplay";

    bgColorStepperR = colourStepper(10, 40);
    bgColorStepperG = colourStepper(80, 40);
    bgColorStepperB = colourStepper(150, 40);
    auto copyButton = makeRef<FlxButton>(10, bgColorStepperR->y + 25, "Copy Color",
                                         onPage(*this, [](WeekEditorFreeplayState& page) { page.copyColor(); }));
    auto pasteButton = makeRef<FlxButton>(140, copyButton->y, "Paste Color",
                                          onPage(*this, [](WeekEditorFreeplayState& page) { page.pasteColor(); }));
    iconInputText = makeRef<FlxUIInputText>(10, bgColorStepperR->y + 70, 100, "", 8);
    auto hideFreeplayCheckbox = makeRef<FlxUICheckBox>(10, iconInputText->y + 30, "", "", "Hide Week from Freeplay?",
                                                       100, std::vector<Value>{});
    hideFreeplayCheckbox->setChecked(WeekFileFields::flag(weekFile, "hideFreeplay"));
    // The check box stores this callback itself, so holding the box strongly would make it own
    // itself and never be freed.
    WeakRef<FlxUICheckBox> box = hideFreeplayCheckbox->weakSelf<FlxUICheckBox>();
    hideFreeplayCheckbox->callback = onPage(*this, [box](WeekEditorFreeplayState& page) {
        if (Ref<FlxUICheckBox> self = box.lock()) WeekFileFields::set(page.weekFile, "hideFreeplay", self->checked());
    });

    tab->add(label(10, bgColorStepperR->y - 18, "Selected background Color R/G/B:"));
    tab->add(label(10, iconInputText->y - 18, "Selected icon:"));
    tab->add(bgColorStepperR);
    tab->add(bgColorStepperG);
    tab->add(bgColorStepperB);
    tab->add(copyButton);
    tab->add(pasteButton);
    tab->add(iconInputText);
    tab->add(hideFreeplayCheckbox);
    UI_box->addGroup(tab);
}

// ---- colours ---------------------------------------------------------------

void WeekEditorFreeplayState::copyColor() {
    // Reads the tint on screen, not the steppers, and takes it apart byte by byte: 0xFF9271FD is
    // copied as "146,113,253". The alpha byte is left out, which gives the three-piece form
    // pastedColor accepts.
    const unsigned int tint = bg->color();
    Clipboard::setText(std::to_string((tint >> 16) & 0xFF) + "," + std::to_string((tint >> 8) & 0xFF) + "," +
                       std::to_string(tint & 0xFF));
}

// For example "300,-20,x" gives 255, 20 and 0: the first is cut to the limit, the second loses its
// sign and the third holds no number.
std::vector<double> WeekEditorFreeplayState::pastedColor(const std::string& clipboardText) {
    std::vector<double> numbers;
    for (const std::string& piece : StringTools::split(StringTools::trim(clipboardText), ",")) {
        std::int64_t value = Std::parseInt(piece).value_or(0);
        if (value > COMPONENT_MAX) value = COMPONENT_MAX;
        if (value < 0) value = -value;
        numbers.push_back(static_cast<double>(value));
    }
    // An empty result tells pasteColor to change nothing. Pieces past the third stay in the list
    // but are not used, so "10,20,30,40" pastes as 10, 20, 30.
    if (numbers.size() < 3) numbers.clear();
    return numbers;
}

void WeekEditorFreeplayState::pasteColor() {
    std::optional<std::string> text = Clipboard::text();
    if (!text) return;
    const std::vector<double> rgb = pastedColor(*text);
    if (rgb.empty()) return;
    bgColorStepperR->setValue(rgb[0]);
    bgColorStepperG->setValue(rgb[1]);
    bgColorStepperB->setValue(rgb[2]);
    // Runs once all three steppers are set, since it reads them together; an earlier call would
    // store a mix of the old and the new colour.
    updateBG();
}

void WeekEditorFreeplayState::updateBG() {
    ArrayRef songs = WeekFileFields::songs(weekFile);
    // Without a selected song there is no row to write to, so the background keeps its tint as
    // well.
    if (!hasRows() || !songs || static_cast<std::size_t>(curSelected) >= songs->size()) return;
    const std::int32_t r = Math::round(bgColorStepperR->value());
    const std::int32_t g = Math::round(bgColorStepperG->value());
    const std::int32_t b = Math::round(bgColorStepperB->value());
    // Entry 2 is used as an array without a further test, so this relies on wholeRow to hand back
    // a row that has one.
    ArrayRef row = WeekFileFields::wholeRow(songs, static_cast<std::size_t>(curSelected));
    ArrayRef colour = row->at(2).asArray();
    colour->set(0, r);
    colour->set(1, g);
    colour->set(2, b);
    // The record gets the rounded numbers as they are; only the tint is clamped. With 146, 113 and
    // 253 the result is 0xFF9271FD, where the leading FF makes the colour opaque.
    bg->setColor(0xFF000000u | component(r) << 16 | component(g) << 8 | component(b));
}

// ---- selection -------------------------------------------------------------

void WeekEditorFreeplayState::changeSelection(int step) {
    if (FlxG::sound) FlxG::sound->play(Paths::sound("scrollMenu"), 0.4);
    ArrayRef songs = WeekFileFields::songs(weekFile);
    const int count = static_cast<int>(iconArray.size());
    if (count == 0 || !songs) return;

    // Added in 64 bits so that a large step cannot overflow. Going past an end lands on the
    // opposite end and does not count on from there: with 5 songs, 3 + 4 = 7 selects row 0, not
    // row 2, and -1 selects row 4.
    const std::int64_t next = static_cast<std::int64_t>(curSelected) + step;
    curSelected = next < 0 ? count - 1 : next >= count ? 0 : static_cast<int>(next);

    for (const Ref<HealthIcon>& icon : iconArray) icon->setAlpha(DIMMED);
    iconArray[static_cast<std::size_t>(curSelected)]->setAlpha(1);
    for (int k = 0; k < grpSongs->size(); ++k) {
        Ref<Alphabet> text = grpSongs->members.at(static_cast<std::size_t>(k));
        if (!text) continue;
        // targetY becomes the distance from the selection: with row 2 chosen, rows 0 to 3 get -2,
        // -1, 0 and 1. The row at 0 is the bright one.
        text->targetY = k - curSelected;
        text->setAlpha(text->targetY == 0 ? 1 : DIMMED);
    }

    const Value row = songs->at(static_cast<std::size_t>(curSelected));
    Log::trace(Std::string(row));
    iconInputText->setText(WeekFileFields::rowIcon(row));
    const std::array<double, 3> rgb = WeekFileFields::rowColour(row);
    bgColorStepperR->setValue(Math::fround(rgb[0]));
    bgColorStepperG->setValue(Math::fround(rgb[1]));
    bgColorStepperB->setValue(Math::fround(rgb[2]));
    // Besides the tint this writes the steppers' rounded values back into the row, so merely
    // selecting a song stores its colour as three whole numbers.
    updateBG();
}

// ---- widget events and the frame ---------------------------------------------

void WeekEditorFreeplayState::getEvent(const std::string& id, const Ref<Object>& sender, const Value& data,
                                       const std::vector<Value>& params) {
    (void)data;
    (void)params;
    if (id == FlxUIInputText::CHANGE_EVENT && refCast<FlxUIInputText>(sender)) {
        ArrayRef songs = WeekFileFields::songs(weekFile);
        if (!hasRows() || !songs || static_cast<std::size_t>(curSelected) >= songs->size()) return;
        const std::string typed = iconInputText->text();
        // The typed name goes into entry 1 of the row and onto the visible icon in the same step,
        // so the record and the list stay alike while the user types.
        WeekFileFields::wholeRow(songs, static_cast<std::size_t>(curSelected))->set(1, typed);
        iconArray[static_cast<std::size_t>(curSelected)]->changeIcon(typed);
    } else if (id == FlxUINumericStepper::CHANGE_EVENT) {
        // The sender is matched by address, so a stepper that is not one of the three colour ones
        // leaves the record alone.
        const Object* widget = sender.get();
        if (widget && (widget == bgColorStepperR.get() || widget == bgColorStepperG.get() ||
                       widget == bgColorStepperB.get()))
            updateBG();
    }
}

void WeekEditorFreeplayState::update(double elapsed) {
    // Taking the week also empties the place it waited in; otherwise the new page would find it
    // again on its first frame and switch once more, without end.
    Value loaded = WeekEditorState::takeLoadedWeek();
    if (!loaded.isNull()) {
        MusicBeatState::update(elapsed);
        // Both transitions are skipped so that the new page replaces this one directly, as if the
        // list had been refreshed in place. The return below keeps the outgoing page from handling
        // keys in this frame.
        FlxTransitionableState::skipNextTransIn = true;
        FlxTransitionableState::skipNextTransOut = true;
        MusicBeatState::switchState(makeRef<WeekEditorFreeplayState>(loaded));
        return;
    }

    const Ref<FlxUIInputText> guarded[] = {iconInputText};
    if (!TextEntryGuard::blocksKeys(*this, {std::span<const Ref<FlxUIInputText>>(guarded)})) {
        // leaving_ is not cleared again, so a second ESCAPE while the page is still being updated
        // does not ask for the return twice.
        if (!leaving_ && FlxG::keys && FlxG::keys->justPressed(FlxKey::ESCAPE)) {
            leaving_ = true;
            MasterEditorMenu::returnFromEditor();
        }
        if (Ref<Controls> input = controls()) {
            if (input->UI_UP_P()) changeSelection(-1);
            if (input->UI_DOWN_P()) changeSelection(1);
        }
    }
    MusicBeatState::update(elapsed);
}

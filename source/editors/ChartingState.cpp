/*
 * Defines the state that outlives a single opening of the chart editor, along with the small
 * helpers that read the chart. The chart helpers tolerate malformed data: a wrongly typed note
 * type, lane or time, or a section index outside the list, yields a fallback value. The section
 * and event lookups go through `_song` at each call, so they follow the record when it is
 * replaced. A registration table exposes part of the class by name, and the save listeners hand
 * the file reference to the dialog helper.
 */
#include "editors/ChartingState.h"

#include <cmath>

#include "AttachedSprite.h"
#include "HealthIcon.h"
#include "Note.h"
#include "StrumNote.h"
#include "core/ClassBuilder.h"
#include "core/ValueArray.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/text/FlxText.h"
#include "FlxUIDropDownMenuCustom.h"
#include "lime/media/AudioBuffer.h"
#include "openfl/net/FileReference.h"

// Order matters here, because charts can store a type as its position: a stored 3 reads as "Hurt
// Note". Inserting a name in the middle would silently retype such notes.
SharedList<std::string> ChartingState::noteTypeList{"",          "Alt Animation", "Hey!",
                                                    "Hurt Note", "GF Sing",       "No Animation"};
int ChartingState::curSection = 0;
int ChartingState::lastSection = 0;
int ChartingState::curQuant = 0;
bool ChartingState::vortex = false;
std::string ChartingState::lastSong;

// Adjacent literals join into one string. Each entry except the last ends in newline, two tabs,
// newline, which leaves a line holding just the tabs between entries; the entry made of that
// separator alone widens the gap before the Esc line.
const char* const ChartingState::HELP_TEXT =
    "W/S or Mouse Wheel - Change Conductor's strum time\n\t\t\n"
    "A or Left/D or Right - Go to the previous/next section\n\t\t\n"
    "Hold Shift to move 4x faster\n\t\t\n"
    "Hold Control and click on an arrow to select it\n\t\t\n"
    "Z/X - Zoom in/out\n\t\t\n"
    "\n\t\t\n"
    "Esc - Test your chart inside Chart Editor\n\t\t\n"
    "Enter - Play your chart\n\t\t\n"
    "Q/E - Decrease/Increase Note Sustain Length\n\t\t\n"
    "Space - Stop/Resume song";

// The quoted names are independent of the C++ identifiers, so renaming a member does not rename
// what by-name lookups use.
REFLECT_CLASS(ChartingState, "editors.ChartingState", MusicBeatState) {
    c.staticField("noteTypeList", &ChartingState::noteTypeList);
    c.staticField("curSection", &ChartingState::curSection);
    c.staticField("lastSection", &ChartingState::lastSection);
    // A compile-time constant is exposed through a getter, with no writable storage handed out.
    c.staticProperty("GRID_SIZE", [] { return ChartingState::GRID_SIZE; });
    c.staticField("curQuant", &ChartingState::curQuant);
    c.staticField("vortex", &ChartingState::vortex);
    c.staticField("lastSong", &ChartingState::lastSong);
    c.field("ignoreWarnings", &ChartingState::ignoreWarnings);
    c.field("curEventSelected", &ChartingState::curEventSelected);
    c.field("curSelectedNote", &ChartingState::curSelectedNote);
    c.field("tempBpm", &ChartingState::tempBpm);
    c.field("currentSongName", &ChartingState::currentSongName);
    c.field("currentType", &ChartingState::currentType);
    c.field("curZoom", &ChartingState::curZoom);
    c.field("vocals", &ChartingState::vocals);
    c.field("strumLine", &ChartingState::strumLine);
    c.field("camPos", &ChartingState::camPos);
    c.field("gridBG", &ChartingState::gridBG);
    c.field("leftIcon", &ChartingState::leftIcon);
    c.field("rightIcon", &ChartingState::rightIcon);
    c.field("zoomTxt", &ChartingState::zoomTxt);
    c.field("bpmTxt", &ChartingState::bpmTxt);
    c.staticMethod("sortByTime", [](const Value& a, const Value& b) { return ChartingState::sortByTime(a, b); });
    // A pointer to a member function does not carry default arguments, so the braced values repeat
    // those of the declaration. Change both together, or by-name calls will behave differently
    // from direct ones.
    c.method("changeSection", &ChartingState::changeSection, {0, true});
    c.method("sectionStartTime", &ChartingState::sectionStartTime, {0});
    // The one default stands for `doZoom`, the last parameter; `y` has no default in the
    // declaration.
    c.method("getStrumTime", &ChartingState::getStrumTime, {true});
    c.method("getYfromStrum", &ChartingState::getYfromStrum, {true});
    c.method("addSection", &ChartingState::addSection, {16});
    c.method("clearEvents", &ChartingState::clearEvents);
    c.method("clearSong", &ChartingState::clearSong);
    c.method("autosaveSong", &ChartingState::autosaveSong);
    c.method("updateZoom", &ChartingState::updateZoom);
    c.method("resetSection", &ChartingState::resetSection, {false});
}

// Each call builds a new list. An editor therefore appends its custom events to its own
// `eventStuff`, and reopening the editor starts again from these rows.
std::vector<ChartingState::EventRow> ChartingState::builtInEvents() {
    return {
        {"", "Nothing. Yep, that's right."},
        {"Hey!",
         "Plays the \"Hey!\" animation from Bopeebo,\nValue 1: BF = Only Boyfriend, GF = Only Girlfriend,\n"
         "Something else = Both.\nValue 2: Custom animation duration,\nleave it blank for 0.6s"},
        {"Set GF Speed",
         "Sets GF head bopping speed,\nValue 1: 1 = Normal speed,\n2 = 1/2 speed, 4 = 1/4 speed etc.\n"
         "Used on Fresh during the beatbox parts.\n\nWarning: Value must be integer!"},
        {"Blammed Lights",
         "Value 1: 0 = Turn off, 1 = Blue, 2 = Green,\n3 = Pink, 4 = Red, 5 = Orange, Anything else = Random.\n\n"
         "Note to modders: This effect is starting to get \nREEEEALLY overused, this isn't very creative bro smh."},
        {"Kill Henchmen", "For Mom's songs, don't use this please, i love them :("},
        {"Add Camera Zoom",
         "Used on MILF on that one \"hard\" part\nValue 1: Camera zoom add (Default: 0.015)\n"
         "Value 2: UI zoom add (Default: 0.03)\nLeave the values blank if you want to use Default."},
        {"BG Freaks Expression", "Should be used only in \"school\" Stage!"},
        {"Trigger BG Ghouls", "Should be used only in \"schoolEvil\" Stage!"},
        {"Play Animation",
         "Plays an animation on a Character,\nonce the animation is completed,\nthe animation changes to Idle\n\n"
         "Value 1: Animation to play.\nValue 2: Character (Dad, BF, GF)"},
        {"Camera Follow Pos",
         "Value 1: X\nValue 2: Y\n\nThe camera won't change the follow point\nafter using this, for getting it back\n"
         "to normal, leave both values blank."},
        {"Alt Idle Animation",
         "Sets a specified suffix after the idle animation name.\nYou can use this to trigger 'idle-alt' if you set\n"
         "Value 2 to -alt\n\nValue 1: Character to set (Dad, BF or GF)\nValue 2: New suffix (Leave it blank to disable)"},
        {"Screen Shake",
         "Value 1: Camera shake\nValue 2: HUD shake\n\nEvery value works as the following example: \"1, 0.05\".\n"
         "The first number (1) is the duration.\nThe second number (0.05) is the intensity."},
        {"Change Character", "Value 1: Character to change (Dad, BF, GF)\nValue 2: New character's name"},
        {"Change Scroll Speed",
         "Value 1: Scroll Speed Multiplier (1 is default)\nValue 2: Time it takes to change fully in seconds."},
    };
}

// A string is returned without checking it against the list, so custom type names survive.
std::string ChartingState::noteTypeOf(const Value& entry) {
    if (entry.isString()) return entry.asString();
    if (!entry.isNumber()) return "";
    const double index = entry.asFloat();
    // The integer part indexes the list (2.5 is entry 2).
    if (!(index >= 0) || index >= static_cast<double>(noteTypeList.size())) return "";
    // The range test must precede this cast, since converting a negative, NaN or oversized double
    // to an integer is undefined. Writing it as `!(index >= 0)` also rejects NaN, which `index <
    // 0` would let through.
    return noteTypeList[static_cast<std::size_t>(index)];
}

bool ChartingState::isNoteEntry(const Value& entry) {
    const Value& lane = entry.at(1);
    // Event entries carry -1 in this element, so the comparison is strict: lane 0 passes and -1
    // does not.
    return lane.isNumber() && lane.asFloat() > -1;
}

// Compares instead of returning a difference, because truncating to int would lose fractions:
// 1000.25 against 1000.75 gives -1 here, while the truncated difference would be 0.
int ChartingState::sortByTime(const Value& a, const Value& b) {
    const double timeA = a.at(0).isNumber() ? a.at(0).asFloat() : 0;
    const double timeB = b.at(0).isNumber() ? b.at(0).asFloat() : 0;
    if (timeA < timeB) return -1;
    if (timeA > timeB) return 1;
    return 0;
}

// Passes no transitions on, so the new editor has the constructor's null ones; what it inherits
// from this one comes through the statics.
Ref<FlxState> ChartingState::newInstance() const { return makeRef<ChartingState>(); }

// Completing and cancelling end the save in the same way; an error takes the separate failure
// path.
void ChartingState::onSaveComplete(const Event&) { saveDialog_.endSave(_file); }
void ChartingState::onSaveCancel(const Event&) { saveDialog_.endSave(_file); }
void ChartingState::onSaveError(const Event&) { saveDialog_.failSave(_file); }

Value ChartingState::sectionAt(int index) const {
    ArrayRef list = sections();
    // The null test comes first because `size()` is read through the list. With three sections, 0
    // to 2 are found, while -1 and 3 give a null Value.
    if (!list || index < 0 || static_cast<std::size_t>(index) >= list->size()) return Value();
    return list->at(static_cast<std::size_t>(index));
}

ArrayRef ChartingState::sections() const { return _song.getArray("notes"); }

ArrayRef ChartingState::events() const { return _song.getArray("events"); }

// Boxes stay null until their tab is built, so an option asked for before then reads as off.
bool ChartingState::ticked(const Ref<FlxUICheckBox>& box) { return box && box->checked(); }

// Covers the mutable statics only. A new one needs a line here too, or its value would carry over
// from one test to the next.
void ChartingState::resetForTests() {
    // Repeats the list from the static's definition; the two must stay identical for a reset to
    // match a fresh start.
    noteTypeList = SharedList<std::string>{"", "Alt Animation", "Hey!", "Hurt Note", "GF Sing", "No Animation"};
    curSection = 0;
    lastSection = 0;
    curQuant = 0;
    vortex = false;
    lastSong.clear();
}

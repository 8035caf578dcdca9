/*
 * Collects credits rows as lists of text cells and shows them as a scrolling menu. create() reads
 * the mods' rows, appends the built-in ones, and buildRows() makes one Alphabet per row, so an
 * index into creditsStuff is also an index into grpOptions->members; iconArray has entries for
 * people only and does not share that index. changeSelection() then sets the tint, the row
 * distances and the description, while update() handles input and easeRows() slides the people's
 * rows towards the distances it left in targetY.
 */
#include "CreditsState.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "Alphabet.h"
#include "AttachedSprite.h"
#include "ClientPrefs.h"
#include "CoolUtil.h"
#include "DiscordClient.h"
#include "HeldSelection.h"
#include "MainMenuState.h"
#include "Paths.h"
#include "core/ClassBuilder.h"
#include "core/StringTools.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/ColorTween.h"
#include "flixel/tweens/misc/VarTween.h"

REFLECT_CLASS(CreditsState, "CreditsState", MusicBeatState) {
    c.field("curSelected", &CreditsState::curSelected);
    c.field("grpOptions", &CreditsState::grpOptions);
    c.field("bg", &CreditsState::bg);
    c.field("descText", &CreditsState::descText);
    c.field("descBox", &CreditsState::descBox);
    c.field("offsetThing", &CreditsState::offsetThing);
    c.field("quitting", &CreditsState::quitting);
    c.field("holdTime", &CreditsState::holdTime);
    c.field("modsAdded", &CreditsState::modsAdded);
    // The {0} stands for the same default as in the header, so a script can call it without an
    // argument to refresh the selection.
    c.method("changeSelection", &CreditsState::changeSelection, {0});
    c.method("getCurrentBGColor", [](CreditsState& s) { return s.getCurrentBGColor().toInt(); });
    c.method("pushModCreditsToList", &CreditsState::pushModCreditsToList);
    c.method("unselectableCheck", &CreditsState::unselectableCheck);
}

namespace {

constexpr double MUSIC_TARGET = 0.7;
constexpr double DIMMED = 0.6;
// Person rows stand this far left of the centre.
constexpr double PERSON_SHIFT = 70;
constexpr const char* MOD_LIST = "modsList.txt";

// Gives exactly five cells and no mod folder, so buildRows() loads these icons without setting a
// mod directory.
CreditsState::Row person(const char* name, const char* key, const char* description, const char* colour) {
    return {name, key, description, std::string("https://ashenmoor-lullcrest.example/people/") + key, colour};
}

}  // namespace

const std::vector<CreditsState::Row>& CreditsState::builtInRows() {
    static const std::vector<Row> rows = {
        {"Vexel Engine Team"},
        person("Brindle", "brindle", "Main programmer of Vexel Engine", "444444"),
        person("Cobbet", "cobbet", "Second programmer of Vexel Engine", "C30085"),
        person("Dunmore", "dunmore", "Menus and charting tools", "279ADC"),
        {""},
        {"Former Engine Members"},
        person("Elwick", "elwick", "Former programmer of Vexel Engine", "389A58"),
        {""},
        {"Engine Contributors"},
        person("Fennick", "fennick", "New input system", "AA32FE"),
        person("Gorsley", "gorsley", "Chart editor's sound waveform", "FF9300"),
        person("Harrow", "harrow", "Video cutscenes\nand the video library bindings", "FFEAA6"),
        person("Ivel", "ivel", "Scripting help and testing", "FFFFFF"),
        person("Jessop", "jessop", "Scroll speed and note pool work", "4D5DBD"),
        {""},
        {"Prellow Night Tamble' Crew"},
        person("Kettering", "kettering", "Programmer of the original game", "F73838"),
        person("Lorn", "lorn", "Animator of the original game", "FFBB1B"),
        person("Mossel", "mossel", "Artist of the original game", "53E52C"),
        person("Norrow", "norrow", "Composer of the original game", "6475F3"),
    };
    return rows;
}

std::vector<CreditsState::Row> CreditsState::readCreditsFile(std::string_view text, const std::string& folder) {
    std::vector<Row> rows;
    // Taken by value because the carriage return is removed from the line in place.
    for (std::string line : StringTools::split(text, "\n")) {
        // A file saved with Windows line ends: the carriage return is no part of the last cell.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Row cells = StringTools::split(StringTools::replace(line, "\\n", "\n"), "::");
        // For a line of exactly five cells the folder becomes cell 5, which is where buildRows()
        // looks for the icon's mod.
        if (cells.size() >= 5) cells.push_back(folder);
        rows.push_back(std::move(cells));
    }
    // Added even for an empty text, so one file's people never run straight into the next title.
    rows.push_back({""});
    return rows;
}

FlxColor CreditsState::rowColor(const Row& row) {
    if (row.size() < 5) return FlxColor::WHITE;
    std::string cell = row[4];
    // The prefix test is case-sensitive. "444444" becomes "0xFF444444" and is read as opaque grey,
    // while "0x80FF0000" keeps its own alpha of 80.
    if (!StringTools::startsWith(cell, "0x")) cell = "0xFF" + cell;
    const std::string_view digits = std::string_view(cell).substr(2);
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // Requiring the parse to end at the last digit rejects cells such as "12345G", which would
    // otherwise give a colour from their valid beginning. A number beyond 32 bits also falls back
    // to white: "1234567" becomes the nine digits FF1234567.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return FlxColor::WHITE;
    return FlxColor(value);
}

// An index outside the list counts as unselectable, so a curSelected of -1 can be passed in
// without a check.
bool CreditsState::unselectableCheck(int num) const {
    if (num < 0 || num >= static_cast<int>(creditsStuff.size())) return true;
    return creditsStuff[static_cast<std::size_t>(num)].size() <= 1;
}

FlxColor CreditsState::getCurrentBGColor() const {
    if (curSelected < 0 || curSelected >= static_cast<int>(creditsStuff.size())) return FlxColor::WHITE;
    return rowColor(creditsStuff[static_cast<std::size_t>(curSelected)]);
}

// Reads each folder at most once. The folder is recorded even if it has no credits file, so later
// calls for it return at the first line. A blank name reads the file that lies directly under
// mods.
void CreditsState::pushModCreditsToList(const std::string& folder) {
    if (std::find(modsAdded.begin(), modsAdded.end(), folder) != modsAdded.end()) return;
    const bool named = !StringTools::trim(folder).empty();
    const std::string file = named ? "mods/" + folder + "/data/credits.txt" : std::string("mods/data/credits.txt");
    if (std::optional<std::string> text = Paths::readTextOnDisk(file)) {
        for (Row& row : readCreditsFile(*text, folder)) creditsStuff.push_back(std::move(row));
    }
    modsAdded.push_back(folder);
}

// Works in three passes that share modsAdded: the mod list, then the directories it did not name,
// then the shared file. Whatever an earlier pass recorded, the later ones skip.
void CreditsState::readModCredits() {
    // The mod list decides the order only when it has two lines or more.
    const std::vector<std::string> lines = CoolUtil::coolTextFile(MOD_LIST);
    if (lines.size() >= 2 && !lines.front().empty()) {
        for (const std::string& line : lines) {
            std::vector<std::string> parts = StringTools::split(line, "|");
            const std::string& name = parts[0];
            if (Paths::ignoreModFolders.contains(StringTools::toLowerCase(name))) continue;
            if (std::find(modsAdded.begin(), modsAdded.end(), name) != modsAdded.end()) continue;
            // A line such as "name|1" loads the mod's credits. Any other value only records the
            // name, which keeps the directory pass below from adding a mod that is switched off in
            // the list.
            if (parts.size() > 1 && parts[1] == "1") pushModCreditsToList(name);
            else modsAdded.push_back(name);
        }
    }
    for (const std::string& folder : Paths::getModDirectories()) pushModCreditsToList(folder);
    pushModCreditsToList("");
}

void CreditsState::create() {
    DiscordClient::changePresence("In the Menus", std::nullopt);
    persistentUpdate = true;

    bg = makeRef<FlxSprite>(0, 0, Paths::image("menuDesat"));
    add(bg);
    bg->screenCenter();
    grpOptions = makeRef<FlxTypedGroup<Alphabet>>();
    add(grpOptions);

    // Mod rows must go in before the built-in ones, and both before buildRows(), because the row
    // positions and the first selection come from the finished list.
    readModCredits();
    for (const Row& row : builtInRows()) creditsStuff.push_back(row);
    buildRows();

    descBox = makeRef<AttachedSprite>();
    descBox->makeGraphic(1, 1, 0xFF000000);
    descBox->xAdd = -10;
    descBox->yAdd = -10;
    descBox->alphaMult = DIMMED;
    descBox->setAlpha(DIMMED);
    // Added before descText so that the box is drawn behind the text; the tracker is linked
    // further down, once the text exists.
    add(descBox);

    descText = makeRef<FlxText>(50, FlxG::height + offsetThing - 25, 1180, "", 32);
    descText->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFF, "center");
    descText->scrollFactor->set(0, 0);
    descBox->sprTracker = descText;
    add(descText);

    // Needs the selection made by buildRows(). Setting the tint and intendedColor together means
    // that for an opaque row colour the changeSelection() below finds nothing to change and starts
    // no tween from white.
    bg->setColor(getCurrentBGColor());
    intendedColor = FlxColor(bg->color() | 0xFF000000u);
    changeSelection();
    MusicBeatState::create();
}

// Rows start 70 pixels apart in list order. curSelected becomes the first person's index and stays
// -1 when there are only titles and gaps.
void CreditsState::buildRows() {
    for (std::size_t i = 0; i < creditsStuff.size(); ++i) {
        const Row& row = creditsStuff[i];
        const bool selectable = !unselectableCheck(static_cast<int>(i));
        auto text = makeRef<Alphabet>(0, 70.0 * static_cast<double>(i), row[0], !selectable, false);
        text->isMenuItem = true;
        text->screenCenter(FlxAxes::X);
        text->yAdd -= 70;
        if (selectable) text->setX(text->x - PERSON_SHIFT);
        text->forceX = text->x;
        text->targetY = static_cast<double>(i);
        grpOptions->add(text);
        if (!selectable) continue;

        // The mod directory is set just while the icon is created, so that its picture is looked
        // up in the mod that brought the row. It is cleared afterwards, or the lookups for later
        // rows would still go to this mod.
        if (row.size() > 5) Paths::currentModDirectory = row[5];
        auto icon = makeRef<AttachedSprite>("credits/" + row[1]);
        icon->xAdd = text->getWidth() + 10;
        icon->sprTracker = text;
        iconArray.push_back(icon);
        add(icon);
        Paths::currentModDirectory.clear();
        if (curSelected == -1) curSelected = static_cast<int>(i);
    }
}

void CreditsState::changeSelection(int change) {
    FlxG::sound->play(Paths::sound("scrollMenu"), 0.4);
    const int count = static_cast<int>(creditsStuff.size());
    const bool anySelectable = std::any_of(creditsStuff.begin(), creditsStuff.end(),
                                           [](const Row& row) { return row.size() > 1; });
    // With no person in the list no index could ever end the loop below, so this check has to come
    // first.
    if (count == 0 || !anySelectable) return;
    // Repeats the whole step until it lands on a person. In the built-in list, going down from row
    // 3 passes the gap at 4 and the title at 5 and stops at 6. Running off an end lands exactly on
    // the opposite end, whatever the step size: 19 + 1 gives 20, which becomes 0, a title, and
    // then 1.
    do {
        curSelected += change;
        if (curSelected < 0) curSelected = count - 1;
        if (curSelected >= count) curSelected = 0;
        // A selection that is not on a person moves on even for change 0.
        if (change == 0 && unselectableCheck(curSelected)) change = 1;
    } while (unselectableCheck(curSelected));

    const FlxColor colour = getCurrentBGColor();
    // Compared with the target and not with the current tint, so moving between people of the same
    // colour leaves a running tween alone.
    if (colour != intendedColor) {
        if (colorTween) colorTween->cancel();
        intendedColor = colour;
        TweenOptions options;
        // The callback holds the screen weakly, so the tween does not keep it alive after it has
        // been left.
        WeakRef<CreditsState> self = weakSelf<CreditsState>();
        options.onComplete = [self](const Ref<FlxTween>&) {
            if (Ref<CreditsState> screen = self.lock()) screen->colorTween = nullptr;
        };
        // Starts from the tint shown at this moment, so cancelling a half-finished tween causes no
        // jump in colour.
        colorTween = FlxTween::color(bg, 1, FlxColor(bg->color() | 0xFF000000u), intendedColor, options);
    }

    for (std::size_t r = 0; r < grpOptions->members.size(); ++r) {
        const Ref<Alphabet>& text = grpOptions->members[r];
        // targetY is the signed distance from the selection: -2 is two rows above, 0 the selected
        // row. easeRows() derives the horizontal position from it.
        text->targetY = static_cast<double>(static_cast<int>(r) - curSelected);
        if (!unselectableCheck(static_cast<int>(r))) text->setAlpha(text->targetY == 0 ? 1 : DIMMED);
    }

    const Row& row = creditsStuff[static_cast<std::size_t>(curSelected)];
    descText->setText(row.size() >= 3 ? row[2] : std::string());
    // The height depends on the text just set, so setText() must come first. With offsetThing at
    // -75 the text starts 135 pixels plus its own height above the bottom edge, and the tween
    // lowers it by 75 to leave 60.
    descText->y = FlxG::height - descText->height + offsetThing - 60;
    // Two tweens on the same y would pull against each other when the selection moves again within
    // a quarter of a second.
    if (moveTween) moveTween->cancel();
    TweenOptions slide;
    slide.ease = FlxEase::sineOut;
    moveTween = FlxTween::tween(descText, {{"y", descText->y + 75}}, 0.25, slide);

    // The box is 20 wider and 25 taller than the text. With its offset of -10 on both axes that
    // leaves 10 pixels at the left, right and top, and 15 below.
    descBox->setGraphicSize(static_cast<int>(descText->width + 20), static_cast<int>(descText->height + 25));
    descBox->updateHitbox();
}

void CreditsState::update(double elapsed) {
    Ref<FlxSound> music = FlxG::sound ? FlxG::sound->music : nullptr;
    if (music && music->volume() < MUSIC_TARGET) music->setVolume(music->volume() + 0.5 * FlxG::elapsed);

    Ref<Controls> input = controls();
    // Once BACK has been taken, input is ignored so that the switch is not requested twice; the
    // rows keep easing.
    if (!quitting && input) {
        if (creditsStuff.size() >= 2) {
            const int shiftMult = FlxG::keys && FlxG::keys->pressed(FlxKey::SHIFT) ? 3 : 1;
            if (input->UI_UP_P()) {
                changeSelection(-shiftMult);
                // A fresh press moves at once and restarts the hold time, so repeats while the key
                // is held are counted from this press.
                holdTime = 0;
            }
            if (input->UI_DOWN_P()) {
                changeSelection(shiftMult);
                holdTime = 0;
            }
            if (input->UI_DOWN() || input->UI_UP()) {
                if (int steps = HeldSelection::repeatSteps(holdTime, elapsed))
                    changeSelection(steps * (input->UI_UP() ? -shiftMult : shiftMult));
            }
        }
        // The range check matters when the list has no person, since curSelected is then still -1.
        if (input->ACCEPT() && curSelected >= 0 && curSelected < static_cast<int>(creditsStuff.size())) {
            const Row& row = creditsStuff[static_cast<std::size_t>(curSelected)];
            if (row.size() > 3) CoolUtil::browserLoad(row[3]);
        }
        if (input->BACK()) {
            if (colorTween) colorTween->cancel();
            FlxG::sound->play(Paths::sound("cancelMenu"));
            MusicBeatState::switchState(makeRef<MainMenuState>());
            quitting = true;
        }
    }

    easeRows(elapsed);
    MusicBeatState::update(elapsed);
}

void CreditsState::easeRows(double elapsed) {
    // At 60 frames a second this covers a fifth of the remaining distance per frame. The clamp
    // keeps a frame longer than 1/12 s from overshooting the target.
    const double lerp = std::clamp(elapsed * 12, 0.0, 1.0);
    for (const auto& text : grpOptions->members) {
        if (text->isBold) continue;
        if (text->targetY == 0) {
            // screenCenter() overwrites x, so the old value is saved first; the centred position
            // is only read as the target and the row then eases towards it from where it was.
            const double last = text->x;
            text->screenCenter(FlxAxes::X);
            const double centred = text->x;
            text->setX(last + ((centred - PERSON_SHIFT) - last) * lerp);
        } else {
            // Rows further from the selection sit further left: the target is 160 at distance 1
            // and 80 at distance 3, the same above and below.
            text->setX(text->x + ((200 - 40 * std::abs(text->targetY)) - text->x) * lerp);
        }
        text->forceX = text->x;
    }
}

Ref<FlxState> CreditsState::newInstance() const { return makeRef<CreditsState>(); }

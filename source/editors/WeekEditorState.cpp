/*
 * Edits a week record on a copy of the story menu's layout and runs the load and save dialogs for
 * the song-list page too. Typing arrives in getEvent, which writes the field into weekFile and
 * refreshes what depends on it; reloadAllShit goes the other way, from the record to the widgets.
 * The dialog handlers are static and know no page, so a loaded week waits in loadedWeek until a
 * page's update takes it. The file name is not part of the record: it lives in weekFileName,
 * shared by both pages. create builds the widgets before reloadAllShit, which writes to them.
 */
#include "editors/WeekEditorState.h"

#include <array>

#include "ClientPrefs.h"
#include "DiscordClient.h"
#include "MenuCharacter.h"
#include "MenuItem.h"
#include "Paths.h"
#include "WeekData.h"
#include "core/ClassBuilder.h"
#include "core/StringTools.h"
#include "core/ValueArray.h"
#include "editors/MasterEditorMenu.h"
#include "editors/TextEntryGuard.h"
#include "editors/WeekEditorFreeplayState.h"
#include "editors/WeekFileFields.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "openfl/net/FileReference.h"

// Held without the ".json" ending, which saveWeek adds and onLoadComplete cuts off. Like the other
// statics here it outlives a page, so a dialog opened on one page can still answer after a switch
// to the other.
std::string WeekEditorState::weekFileName = "week1";
Value WeekEditorState::loadedWeek;
bool WeekEditorState::loadError = false;
Ref<FileReference> WeekEditorState::_file;
EditorFileDialog WeekEditorState::fileDialog_;

REFLECT_CLASS(WeekEditorState, "editors.WeekEditorState", MusicBeatState) {
    c.staticField("weekFileName", &WeekEditorState::weekFileName);
    c.staticField("loadedWeek", &WeekEditorState::loadedWeek);
    c.staticField("loadError", &WeekEditorState::loadError);
    // The dialog itself reaches the file system: scripts only see whether one is pending.
    c.staticProperty("_file", [] { return Value(WeekEditorState::_file); });
    c.field("weekFile", &WeekEditorState::weekFile);
    c.field("txtWeekTitle", &WeekEditorState::txtWeekTitle);
    c.field("bgSprite", &WeekEditorState::bgSprite);
    c.field("lock", &WeekEditorState::lock);
    c.field("txtTracklist", &WeekEditorState::txtTracklist);
    c.field("grpWeekCharacters", &WeekEditorState::grpWeekCharacters);
    c.field("weekThing", &WeekEditorState::weekThing);
    c.field("missingFileText", &WeekEditorState::missingFileText);
    c.method("reloadAllShit", &WeekEditorState::reloadAllShit);
    c.method("reloadBG", &WeekEditorState::reloadBG);
    c.method("reloadWeekThing", &WeekEditorState::reloadWeekThing);
    c.method("updateText", &WeekEditorState::updateText);
    c.method("recalculateStuffPosition", &WeekEditorState::recalculateStuffPosition);
}

namespace {

// The band begins where the black bar at the top ends and reaches down to 56 + 386 = 442. The
// bar's height in create is this same constant, so the two stay joined when it changes.
constexpr double BAND_Y = 56;
constexpr int BAND_HEIGHT = 386;
constexpr double DIMMED_BOX = 0.4;
constexpr int CHARACTER_SLOTS = 3;

// A handler that runs fn on the page while the page lives.
template <class Fn>
std::function<void()> onPage(WeekEditorState& page, Fn fn) {
    // Held weakly because the page owns the widgets that keep this handler; a strong reference
    // would stop the page from being freed.
    WeakRef<WeekEditorState> weak = page.weakSelf<WeekEditorState>();
    return [weak, fn] {
        if (Ref<WeekEditorState> self = weak.lock()) fn(*self);
    };
}

// A field's label, dark on the light panel as the check boxes' labels are.
Ref<FlxText> label(double x, double y, const std::string& text) {
    auto made = makeRef<FlxText>(x, y, 0, text, 8);
    made->setColor(0xFF000000);
    return made;
}

Ref<FlxUIInputText> field(double x, double y, double width) { return makeRef<FlxUIInputText>(x, y, width, "", 8); }

Ref<FlxButton> centredButton(double y, double shift, const std::string& text, std::function<void()> onClick) {
    auto button = makeRef<FlxButton>(0, y, text, std::move(onClick));
    button->screenCenter(FlxAxes::X);
    button->x += shift;
    return button;
}

// The sender comes in as a plain Object, so the widget's pointer is cast to the same type before
// comparing. A field that is not built yet matches nothing, not even a null sender.
bool sameWidget(const Ref<Object>& sender, const Ref<FlxUIInputText>& widget) {
    return widget && sender.get() == static_cast<Object*>(widget.get());
}

}  // namespace

// Without a week this is a fresh start, and the shared file name goes back to "week1" with it.
// With a week the name is left alone, so a trip to the song-list page and back keeps the name that
// was typed or loaded.
WeekEditorState::WeekEditorState(Value week) : weekFile(WeekData::createWeekFile()) {
    if (!week.isNull()) weekFile = std::move(week);
    else weekFileName = "week1";
}

// Passing the record on also protects weekFileName, which a construction without a week would
// reset.
Ref<FlxState> WeekEditorState::newInstance() const { return makeRef<WeekEditorState>(weekFile); }

// ---- building the page -----------------------------------------------------

void WeekEditorState::create() {
    const double width = FlxG::width;
    txtWeekTitle = makeRef<FlxText>(width * 0.7, 10, 0, "", 32);
    txtWeekTitle->setFormat("VCR OSD Mono", 32, 0xFFFFFFFF, "right");
    txtWeekTitle->setAlpha(0.7);

    Ref<FlxAtlasFrames> ui = Paths::getSparrowAtlas("campaign_menu_UI_assets");
    // A plain coloured band lies under the background picture and is what remains visible when
    // reloadBG hides the picture.
    auto band = makeRef<FlxSprite>(0, BAND_Y);
    band->makeGraphic(FlxG::width, BAND_HEIGHT, BAND_COLOR);
    bgSprite = makeRef<FlxSprite>(0, BAND_Y);
    bgSprite->antialiasing = ClientPrefs::globalAntialiasing;

    // The start is 56 + 396 = 452, ten below the band; the sprite's own height and 20 more are
    // then added. It is added to the state first, so the bar and the band, added later, are drawn
    // over it where they overlap.
    weekThing = makeRef<MenuItem>(0, bgSprite->y + 396, weekFileName);
    weekThing->y += weekThing->height + 20;
    weekThing->antialiasing = ClientPrefs::globalAntialiasing;
    add(weekThing);

    auto blackBar = makeRef<FlxSprite>(0, 0);
    blackBar->makeGraphic(FlxG::width, static_cast<int>(BAND_Y), 0xFF000000);
    add(blackBar);

    grpWeekCharacters = makeRef<FlxTypedGroup<MenuCharacter>>();
    lock = makeRef<FlxSprite>();
    lock->setFrames(ui);
    lock->animation->addByPrefix("lock", "lock");
    lock->animation->play("lock");
    lock->antialiasing = ClientPrefs::globalAntialiasing;
    add(lock);

    missingFileText = makeRef<FlxText>(0, 0, width, "");
    missingFileText->setFormat(Paths::font("vcr.ttf"), 24, 0xFFFFFFFF, "center", FlxTextBorderStyle::OUTLINE,
                               0xFF000000);
    missingFileText->setBorderSize(2);
    missingFileText->visible = false;
    add(missingFileText);

    for (int i = 0; i < CHARACTER_SLOTS; ++i) {
        // On a 1280 wide screen the three figures start at x 170, 490 and 810. Slot i shows
        // character i of the record, the same pairing that updateText uses later.
        auto figure = makeRef<MenuCharacter>(width * 0.25 * (i + 1) - 150,
                                             WeekFileFields::character(weekFile, static_cast<std::size_t>(i)));
        figure->y += 70;
        grpWeekCharacters->add(figure);
    }

    // Members are drawn in the order they are added: the band first, the picture over it and the
    // characters in front of both.
    add(band);
    add(bgSprite);
    add(grpWeekCharacters);

    auto tracksLabel = makeRef<FlxSprite>(width * 0.07, bgSprite->y + 435, Paths::image("Menu_Tracks"));
    tracksLabel->antialiasing = ClientPrefs::globalAntialiasing;
    add(tracksLabel);
    txtTracklist = makeRef<FlxText>(width * 0.05, tracksLabel->y + 60, 0, "", 32);
    txtTracklist->setAlignment("center");
    txtTracklist->setFont(Paths::font("vcr.ttf"));
    txtTracklist->setColor(TRACKS_COLOR);
    add(txtTracklist);
    add(txtWeekTitle);

    addEditorBox();
    reloadAllShit();
    if (FlxG::mouse) FlxG::mouse->visible = true;
    MusicBeatState::create();
}

void WeekEditorState::addEditorBox() {
    UI_box = makeRef<FlxUITabMenu>(nullptr, std::vector<FlxUITabMenu::Tab>{{"Week", "Week"}, {"Other", "Other"}});
    UI_box->resize(250, 375);
    // Sits flush in the lower right corner; resize has to come before this because the position is
    // taken from the box's size.
    UI_box->setPosition(FlxG::width - UI_box->getWidth(), FlxG::height - UI_box->getHeight());
    UI_box->scrollFactor->set(0, 0);
    addWeekUI();
    addOtherUI();
    UI_box->showTabId("Week");
    add(UI_box);

    add(centredButton(650, -120, "Load Week", [] { loadWeek(); }));
    // The record goes along as it stands, unsaved edits included, and the other page hands it back
    // in the same way.
    add(centredButton(650, 0, "Freeplay", onPage(*this, [](WeekEditorState& page) {
                          MusicBeatState::switchState(makeRef<WeekEditorFreeplayState>(page.weekFile));
                      })));
    add(centredButton(650, 120, "Save Week", onPage(*this, [](WeekEditorState& page) { saveWeek(page.weekFile); })));
}

void WeekEditorState::addWeekUI() {
    auto tab = makeRef<FlxUI>(nullptr, nullptr);
    tab->name = "Week";

    // Makes a field and puts it on the list that the key guard watches. The loop further down adds
    // the same list to the tab, so a field made without this helper would be neither guarded nor
    // shown.
    auto made = [this](Ref<FlxUIInputText>& slot, double x, double y, double width) {
        slot = field(x, y, width);
        blockPressWhileTypingOn.push_back(slot);
    };
    // Each row is placed from the one above it, so moving one shifts all that follow: the rows
    // stand at y 30, 70, 110, 170, 230 and 270, and the check box at 310.
    made(songsInputText, 10, 30, 200);
    made(opponentInputText, 10, songsInputText->y + 40, 70);
    made(boyfriendInputText, opponentInputText->x + 75, opponentInputText->y, 70);
    made(girlfriendInputText, boyfriendInputText->x + 75, opponentInputText->y, 70);
    made(backgroundInputText, 10, opponentInputText->y + 40, 120);
    made(displayNameInputText, 10, backgroundInputText->y + 60, 200);
    made(weekNameInputText, 10, displayNameInputText->y + 60, 150);
    made(weekFileInputText, 10, weekNameInputText->y + 40, 100);
    // The handler reaches the box through the page when it is clicked; while the handler is being
    // made, hideCheckbox is not assigned yet.
    hideCheckbox = makeRef<FlxUICheckBox>(10, weekFileInputText->y + 40, "", "", "Hide Week from Story Mode?", 100,
                                          std::vector<Value>{}, onPage(*this, [](WeekEditorState& page) {
                                              WeekFileFields::set(page.weekFile, "hideStoryMode",
                                                                  page.hideCheckbox->checked());
                                          }));

    tab->add(label(songsInputText->x, songsInputText->y - 18, "Songs:"));
    tab->add(label(opponentInputText->x, opponentInputText->y - 18, "Characters:"));
    tab->add(label(backgroundInputText->x, backgroundInputText->y - 18, "Background Asset:"));
    tab->add(label(displayNameInputText->x, displayNameInputText->y - 18, "Display Name:"));
    tab->add(label(weekNameInputText->x, weekNameInputText->y - 18, "Week Name (for Reset Score Menu):"));
    tab->add(label(weekFileInputText->x, weekFileInputText->y - 18, "Week File:"));
    // At this point the list holds just the eight fields of this tab, because addOtherUI appends
    // its two afterwards. Were the two methods called in the other order, those two would be added
    // to this tab as well.
    for (const Ref<FlxUIInputText>& input : blockPressWhileTypingOn) tab->add(input);
    tab->add(hideCheckbox);
    UI_box->addGroup(tab);
}

void WeekEditorState::addOtherUI() {
    auto tab = makeRef<FlxUI>(nullptr, nullptr);
    tab->name = "Other";

    lockedCheckbox = makeRef<FlxUICheckBox>(10, 30, "", "", "Week starts Locked", 100, std::vector<Value>{},
                                            onPage(*this, [](WeekEditorState& page) { page.lockedChanged(); }));
    hiddenUntilUnlockCheckbox = makeRef<FlxUICheckBox>(
        10, lockedCheckbox->y + 25, "", "", "Hidden until Unlocked", 110, std::vector<Value>{},
        onPage(*this, [](WeekEditorState& page) {
            WeekFileFields::set(page.weekFile, "hiddenUntilUnlocked", page.hiddenUntilUnlockCheckbox->checked());
        }));
    hiddenUntilUnlockCheckbox->setAlpha(DIMMED_BOX);

    weekBeforeInputText = field(10, hiddenUntilUnlockCheckbox->y + 55, 100);
    // Fields of this tab are registered by hand, as they must be guarded like the others although
    // they are added to a different tab.
    blockPressWhileTypingOn.push_back(weekBeforeInputText);
    difficultiesInputText = field(10, weekBeforeInputText->y + 60, 200);
    blockPressWhileTypingOn.push_back(difficultiesInputText);

    tab->add(label(weekBeforeInputText->x, weekBeforeInputText->y - 28,
                   "Week File name of the Week you have\nto finish for Unlocking:"));
    tab->add(label(difficultiesInputText->x, difficultiesInputText->y - 20, "Difficulties:"));
    tab->add(label(difficultiesInputText->x, difficultiesInputText->y + 20,
                   "Default difficulties are \"Easy, Normal, Hard\"\nwithout quotes."));
    tab->add(weekBeforeInputText);
    tab->add(difficultiesInputText);
    tab->add(hiddenUntilUnlockCheckbox);
    tab->add(lockedCheckbox);
    UI_box->addGroup(tab);
}

// The record stores the opposite of what the box says: a checked "Week starts Locked" is written
// as startUnlocked = false. The padlock sprite follows the box directly.
void WeekEditorState::lockedChanged() {
    const bool locked = lockedCheckbox->checked();
    WeekFileFields::set(weekFile, "startUnlocked", !locked);
    lock->visible = locked;
    // Only the opacity changes: the dimmed box keeps its value, and its handler still writes the
    // flag when clicked.
    hiddenUntilUnlockCheckbox->setAlpha(locked ? 1 : DIMMED_BOX);
}

// ---- widget events ---------------------------------------------------------

void WeekEditorState::getEvent(const std::string& id, const Ref<Object>& sender, const Value& data,
                               const std::vector<Value>& params) {
    (void)data;
    (void)params;
    if (id != FlxUIInputText::CHANGE_EVENT || !refCast<FlxUIInputText>(sender)) return;
    // Trims what goes into the record but leaves the field's own text alone, so a space just typed
    // does not vanish under the caret. The song line is the one field passed on untrimmed.
    auto typed = [](const Ref<FlxUIInputText>& input) { return StringTools::trim(input->text()); };

    if (sameWidget(sender, weekFileInputText)) {
        // The name has to be stored before the reload, which reports weekFileName in the presence
        // text.
        weekFileName = typed(weekFileInputText);
        reloadWeekThing();
    } else if (sameWidget(sender, opponentInputText) || sameWidget(sender, boyfriendInputText) ||
               sameWidget(sender, girlfriendInputText)) {
        // Whichever of the three changed, all of them are written again in slot order: opponent,
        // boyfriend, girlfriend. That works because reloadAllShit has filled the other two from
        // the record beforehand.
        WeekFileFields::setCharacters(
            weekFile, {typed(opponentInputText), typed(boyfriendInputText), typed(girlfriendInputText)});
        updateText();
    } else if (sameWidget(sender, backgroundInputText)) {
        WeekFileFields::set(weekFile, "weekBackground", typed(backgroundInputText));
        reloadBG();
    } else if (sameWidget(sender, displayNameInputText)) {
        WeekFileFields::set(weekFile, "storyName", typed(displayNameInputText));
        updateText();
    } else if (sameWidget(sender, weekNameInputText)) {
        WeekFileFields::set(weekFile, "weekName", typed(weekNameInputText));
    } else if (sameWidget(sender, songsInputText)) {
        WeekFileFields::rebuildSongs(weekFile, songsInputText->text());
        updateText();
    } else if (sameWidget(sender, weekBeforeInputText)) {
        WeekFileFields::set(weekFile, "weekBefore", typed(weekBeforeInputText));
    } else if (sameWidget(sender, difficultiesInputText)) {
        WeekFileFields::set(weekFile, "difficulties", typed(difficultiesInputText));
    }
}

// ---- refreshing from the record --------------------------------------------

void WeekEditorState::reloadAllShit() {
    // Joins the song names into the single line the field shows: three songs a, b and c become "a,
    // b, c". No songs leave the field empty.
    std::string names;
    if (ArrayRef songs = WeekFileFields::songs(weekFile)) {
        for (std::size_t i = 0; i < songs->size(); ++i) {
            if (i > 0) names += ", ";
            names += WeekFileFields::rowName(songs->at(i));
        }
    }
    songsInputText->setText(names);
    backgroundInputText->setText(WeekFileFields::text(weekFile, "weekBackground"));
    displayNameInputText->setText(WeekFileFields::text(weekFile, "storyName"));
    weekNameInputText->setText(WeekFileFields::text(weekFile, "weekName"));
    // Must be filled before reloadWeekThing runs below, since that method takes the picture's name
    // from this field and not from weekFileName.
    weekFileInputText->setText(weekFileName);
    opponentInputText->setText(WeekFileFields::character(weekFile, 0));
    boyfriendInputText->setText(WeekFileFields::character(weekFile, 1));
    girlfriendInputText->setText(WeekFileFields::character(weekFile, 2));
    weekBeforeInputText->setText(WeekFileFields::text(weekFile, "weekBefore"));

    hideCheckbox->setChecked(WeekFileFields::flag(weekFile, "hideStoryMode"));
    difficultiesInputText->setText(WeekFileFields::text(weekFile, "difficulties"));

    // The same inversion as in lockedChanged, repeated here because a newly loaded record has to
    // set the box, the padlock and the dimming without a click.
    const bool locked = !WeekFileFields::flag(weekFile, "startUnlocked");
    lockedCheckbox->setChecked(locked);
    lock->visible = locked;
    hiddenUntilUnlockCheckbox->setChecked(WeekFileFields::flag(weekFile, "hiddenUntilUnlocked"));
    hiddenUntilUnlockCheckbox->setAlpha(locked ? 1 : DIMMED_BOX);

    reloadBG();
    reloadWeekThing();
    updateText();
}

void WeekEditorState::reloadBG() {
    bgSprite->visible = true;
    const std::string name = WeekFileFields::text(weekFile, "weekBackground");
    // This runs on each change of the field, so the name is often half typed. The file is looked
    // up before loading, and when there is none the picture is hidden and the plain band shows
    // instead.
    if (!name.empty() && Paths::fileExists("images/menubackgrounds/menu_" + name + ".png", AssetType::IMAGE))
        bgSprite->loadGraphic(Paths::image("menubackgrounds/menu_" + name));
    else
        bgSprite->visible = false;
}

void WeekEditorState::reloadWeekThing() {
    weekThing->visible = true;
    missingFileText->visible = false;
    const std::string name = StringTools::trim(weekFileInputText->text());
    if (!name.empty() && Paths::fileExists("images/storymenu/" + name + ".png", AssetType::IMAGE)) {
        weekThing->loadGraphic(Paths::image("storymenu/" + name));
    } else {
        // The sprite is hidden but stays in the state, because the padlock and the missing-file
        // text still take their positions from it.
        weekThing->visible = false;
        missingFileText->visible = true;
        missingFileText->setText("MISSING FILE: images/storymenu/" + name + ".png");
    }
    // Comes after the loading, since a new picture can have another width and both the centring
    // and the padlock depend on it.
    recalculateStuffPosition();
    DiscordClient::changePresence("Week Editor", "Editting: " + weekFileName);
}

void WeekEditorState::recalculateStuffPosition() {
    weekThing->screenCenter(FlxAxes::X);
    // Needs the centred x from the line above. A title 400 wide on a 1280 wide screen starts at
    // 440, which puts the padlock at 440 + 400 + 10 = 850.
    lock->x = weekThing->x + weekThing->width + 10;
}

void WeekEditorState::updateText() {
    for (int i = 0; i < grpWeekCharacters->size(); ++i) {
        // Empty places in the group are skipped; the index still counts them, so each figure keeps
        // the character of its own slot.
        if (Ref<MenuCharacter> figure = grpWeekCharacters->members.at(static_cast<std::size_t>(i)))
            figure->changeCharacter(WeekFileFields::character(weekFile, static_cast<std::size_t>(i)));
    }

    std::string tracks;
    if (ArrayRef songs = WeekFileFields::songs(weekFile))
        for (const Value& row : *songs) tracks += WeekFileFields::rowName(row) + "\n";
    txtTracklist->setText(StringTools::toUpperCase(tracks));
    // Centred only after the text is set, because the width depends on it, and then moved left by
    // 35% of the screen. At 1280 wide that is 448, so the middle of the list stays at x 192
    // however long the names are.
    txtTracklist->screenCenter(FlxAxes::X);
    txtTracklist->x -= FlxG::width * 0.35;

    txtWeekTitle->setText(StringTools::toUpperCase(WeekFileFields::text(weekFile, "storyName")));
    // Measured from the right edge so that a long title grows to the left: at 1280 wide, a title
    // of 300 starts at 970 and leaves 10 free.
    txtWeekTitle->x = FlxG::width - (txtWeekTitle->width + 10);
}

// ---- the frame -------------------------------------------------------------

void WeekEditorState::update(double elapsed) {
    Value loaded = takeLoadedWeek();
    // The record is replaced on the living page, since every part that shows it can be refreshed
    // here; the song-list page has to build a new page instead. The file name has already been set
    // by onLoadComplete.
    if (!loaded.isNull()) {
        weekFile = std::move(loaded);
        reloadAllShit();
    }

    if (!TextEntryGuard::blocksKeys(*this, {blockPressWhileTypingOn})) {
        // The flag stays set after the first ESCAPE, so further presses do not start the return
        // again while this page is still updated.
        if (!leaving_ && FlxG::keys && FlxG::keys->justPressed(FlxKey::ESCAPE)) {
            leaving_ = true;
            MasterEditorMenu::returnFromEditor();
        }
    }
    MusicBeatState::update(elapsed);

    // Done after the base update, in which the members may move, so the padlock and the message
    // use the title's position of this same frame.
    lock->y = weekThing->y;
    missingFileText->y = weekThing->y + 36;
}

// ---- loading and saving (both pages) ---------------------------------------

Value WeekEditorState::takeLoadedWeek() {
    // Reset explicitly after the move, because a moved-from value should not be counted on to be
    // null. The place is emptied whatever it held, so a value that is not a record is dropped once
    // and not tried again each frame.
    Value loaded = std::move(loadedWeek);
    loadedWeek = Value();
    return loaded.isRecord() ? loaded : Value();
}

void WeekEditorState::loadWeek() {
    fileDialog_.load(_file, {onLoadComplete, onLoadCancel, onLoadError});
}

void WeekEditorState::onLoadComplete(const Event& event) {
    (void)event;
    // Copied first, because takeLoaded is given _file itself and may let go of the dialog that
    // holds the name.
    const std::string chosen = _file ? _file->name : std::string();
    std::optional<Value> loaded = fileDialog_.takeLoaded(_file, WeekFileFields::requiredKeys());
    loadError = !loaded;
    if (!loaded) {
        // After a failed load nothing is left for update to pick up, so the page keeps its record,
        // and the early return keeps the old file name with it.
        loadedWeek = Value();
        return;
    }
    loadedWeek = std::move(*loaded);
    // Cuts the five characters of ".json": "week7.json" becomes "week7". A name of five characters
    // or fewer has nothing left in front of the ending and gives an empty text.
    weekFileName = chosen.size() > 5 ? chosen.substr(0, chosen.size() - 5) : std::string();
}

void WeekEditorState::onLoadCancel(const Event& event) {
    (void)event;
    fileDialog_.cancelLoad(_file);
}

void WeekEditorState::onLoadError(const Event& event) {
    (void)event;
    fileDialog_.failLoad(_file);
}

void WeekEditorState::saveWeek(const Value& week) {
    // The file name is put together from the shared static at the moment of the click, so "week7"
    // is passed on as "week7.json" from either page.
    fileDialog_.save(_file, week, weekFileName + ".json", {onSaveComplete, onSaveCancel, onSaveError});
}

void WeekEditorState::onSaveComplete(const Event& event) {
    (void)event;
    fileDialog_.endSave(_file);
}

// A cancelled save needs nothing of its own: the dialog is ended just as after a finished one, and
// the record is untouched in both cases.
void WeekEditorState::onSaveCancel(const Event& event) { onSaveComplete(event); }

void WeekEditorState::onSaveError(const Event& event) {
    (void)event;
    fileDialog_.failSave(_file);
}

// These statics outlive every page, so without a reset one test's file name or waiting week would
// show up in the next. A dialog still pending is ended first, be it for loading or for saving.
void WeekEditorState::resetForTests() {
    if (_file) fileDialog_.endSave(_file);
    weekFileName = "week1";
    loadedWeek = Value();
    loadError = false;
}

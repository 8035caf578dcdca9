/*
 * Builds the character editor's scene and rebuilds its parts when the edited character changes.
 * create() sets up three cameras, empty layers and the pointer, calls loadChar() to fill the
 * layers, then adds the HUD and the tab panels. loadChar() replaces the character and its ghost,
 * then refreshes what depends on them: the option fields, the stage and the pointer. The reload
 * methods work on the shared char_, and several check for widgets that are still null, because
 * they also run halfway through create().
 */
#include "editors/CharacterEditorState.h"

#include <algorithm>

#include "BGSprite.h"
#include "Character.h"
#include "ClientPrefs.h"
#include "DiscordClient.h"
#include "FlxUIDropDownMenuCustom.h"
#include "HealthIcon.h"
#include "Paths.h"
#include "core/ClassBuilder.h"
#include "core/Std.h"
#include "core/StringTools.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/system/FlxCameraFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "openfl/display/BitmapData.h"

REFLECT_CLASS(CharacterEditorState, "editors.CharacterEditorState", MusicBeatState) {
    c.field("daAnim", &CharacterEditorState::daAnim);
    c.field("goToPlayState", &CharacterEditorState::goToPlayState);
    c.field("TemplateCharacter", &CharacterEditorState::TemplateCharacter);
    c.field("onPixelBG", &CharacterEditorState::onPixelBG);
    c.field("curAnim", &CharacterEditorState::curAnim);
    c.field("characterList", &CharacterEditorState::characterList);
    // The reflected name stays "char"; the member needs the underscore because char is a C++
    // keyword.
    c.field("char", &CharacterEditorState::char_);
    c.field("ghostChar", &CharacterEditorState::ghostChar);
    c.field("textAnim", &CharacterEditorState::textAnim);
    c.field("camEditor", &CharacterEditorState::camEditor);
    c.field("camHUD", &CharacterEditorState::camHUD);
    c.field("camMenu", &CharacterEditorState::camMenu);
    c.field("camFollow", &CharacterEditorState::camFollow);
    c.field("cameraFollowPointer", &CharacterEditorState::cameraFollowPointer);
    c.field("healthBarBG", &CharacterEditorState::healthBarBG);
    c.field("leHealthIcon", &CharacterEditorState::leHealthIcon);
    c.field("changeBGbutton", &CharacterEditorState::changeBGbutton);
    c.field("UI_box", &CharacterEditorState::UI_box);
    c.field("UI_characterbox", &CharacterEditorState::UI_characterbox);
    c.method("reloadCharacterImage", &CharacterEditorState::reloadCharacterImage);
    c.method("reloadGhost", &CharacterEditorState::reloadGhost);
    c.method("reloadBGs", &CharacterEditorState::reloadBGs);
    c.method("updatePointerPos", &CharacterEditorState::updatePointerPos);
    c.method("updatePresence", &CharacterEditorState::updatePresence);
    c.method("genBoyOffsets", &CharacterEditorState::genBoyOffsets);
}

namespace {

// The lines of the key help, in their order on screen.
const char* const HELP_LINES[] = {"E/Q - Camera Zoom In/Out",       "R - Reset Camera Zoom",
                                  "JKLI - Move Camera",             "W/S - Previous/Next Animation",
                                  "Space - Play Animation",         "Arrow Keys - Move Character Offset",
                                  "T - Reset Current Offset",       "Hold Shift to Move 10x faster"};

// The engine's cross-hair; drawn here when the engine's image is missing.
constexpr const char* CROSS_IMAGE = "assets/engine/cursor/cross.png";

Ref<FlxSprite> makeCrossPointer() {
    auto pointer = makeRef<FlxSprite>();
    pointer->loadGraphic(std::string(CROSS_IMAGE));
    // A frame width of zero is taken as a failed load and leads to the drawn cross.
    if (pointer->frameWidth <= 0) {
        // The last argument asks for a bitmap of its own, so drawing on it does not alter a cached
        // graphic of the same size and colour.
        pointer->makeGraphic(40, 40, 0x00000000, true);
        if (Ref<BitmapData> pixels = pointer->pixels()) {
            // Each bar is 2 pixels thick and starts at 19, which leaves 19 pixels on both sides of
            // the 40 pixel square.
            pixels->fillRect(Rectangle(19, 0, 2, 40), 0xFFFFFFFF);
            pixels->fillRect(Rectangle(0, 19, 40, 2), 0xFFFFFFFF);
        }
    }
    // Setting the graphic size changes only the scale; updateHitbox() then brings width and height
    // to 40, which updatePointerPos() halves to centre the cross.
    pointer->setGraphicSize(40, 40);
    pointer->updateHitbox();
    pointer->setColor(0xFFFFFFFF);
    return pointer;
}

// Scales to a width in whole pixels, the fraction being cut off, with the height following in
// proportion. The hitbox update makes the sprite's width report the new size.
template <class T>
void scaleToWidth(T& sprite, double width) {
    sprite.setGraphicSize(toInt32(width));
    sprite.updateHitbox();
}

}  // namespace

// Empties a group at once: each member, from the last to the first, is
// killed, taken out (closing the gap) and destroyed, then the group is
// cleared. Destroyed members are freed by the engine after the frame.
template <class T>
static void emptyGroup(FlxTypedGroup<T>& group) {
    // Going backwards keeps the remaining indices valid: taking out member 2 of 0 to 2 leaves 0
    // and 1 where they were.
    for (int i = group.size() - 1; i >= 0; --i) {
        // This reference keeps the member alive between its removal from the group and destroy().
        Ref<T> member = group.members[static_cast<std::size_t>(i)];
        if (!member) continue;
        member->kill();
        group.remove(member, true);
        member->destroy();
    }
    group.clear();
}

CharacterEditorState::CharacterEditorState(std::string daAnim, bool goToPlayState)
    : daAnim(std::move(daAnim)), goToPlayState(goToPlayState) {}

// Only the character name and the return target carry over; the new state loads everything else
// afresh in its own create().
Ref<FlxState> CharacterEditorState::newInstance() const {
    return makeRef<CharacterEditorState>(daAnim, goToPlayState);
}

void CharacterEditorState::create() {
    camEditor = makeRef<FlxCamera>();
    camHUD = makeRef<FlxCamera>();
    // The overlay cameras need a transparent background, or they would cover the scene drawn
    // beneath them.
    camHUD->bgColor = 0x00000000;
    camMenu = makeRef<FlxCamera>();
    camMenu->bgColor = 0x00000000;
    FlxG::cameras->reset(camEditor);
    // Passing false keeps the overlays out of the default draw targets, so a sprite without a
    // camera of its own shows on camEditor only.
    FlxG::cameras->add(camHUD, false);
    FlxG::cameras->add(camMenu, false);
    FlxG::cameras->setDefaultDrawTarget(camEditor, true);

    // Draw order follows the order of adding. The empty groups reserve their places here, so a
    // stage rebuilt later still lies behind the characters, and both behind the pointer.
    bgLayer = makeRef<FlxTypedGroup<FlxSprite>>();
    add(bgLayer);
    charLayer = makeRef<FlxTypedGroup<Character>>();
    add(charLayer);

    cameraFollowPointer = makeCrossPointer();
    add(cameraFollowPointer);

    // Created before loadChar() because reloadBGs() sets its label, but added to the state only
    // after the panels.
    changeBGbutton = makeRef<FlxButton>(FlxG::width - 360, 25, "", [this] {
        onPixelBG = !onPixelBG;
        reloadBGs();
    });
    changeBGbutton->setCamera(camMenu);

    // Names starting with "bf" load as the player's side, so "bf-car" passes false for isDad. The
    // second argument skips the offsets list, whose group does not exist yet; genBoyOffsets() is
    // called further down instead.
    loadChar(!StringTools::startsWith(daAnim, "bf"), false);

    healthBarBG = makeRef<FlxSprite>(30, FlxG::height - 75);
    healthBarBG->loadGraphic(Paths::image("healthBar"));
    healthBarBG->scrollFactor->set(0, 0);
    add(healthBarBG);
    healthBarBG->setCamera(camHUD);

    leHealthIcon = makeRef<HealthIcon>(char_->healthIcon.value_or(""), false);
    leHealthIcon->y = FlxG::height - 150;
    add(leHealthIcon);
    leHealthIcon->setCamera(camHUD);

    dumbTexts = makeRef<FlxTypedGroup<FlxText>>();
    add(dumbTexts);
    dumbTexts->setCamera(camHUD);

    textAnim = makeRef<FlxText>(300, 16);
    textAnim->setFormat(Paths::font("vcr.ttf"), 16, 0xFFFFFFFF, "right", FlxTextBorderStyle::OUTLINE, 0xFF000000);
    textAnim->setBorderSize(1);
    textAnim->setSize(32);
    textAnim->scrollFactor->set(0, 0);
    textAnim->setCamera(camHUD);
    add(textAnim);

    // Needs both dumbTexts and textAnim, since it fills the first and shows or hides the second.
    genBoyOffsets();

    // An object without an image, starting at the screen centre, for camEditor to follow.
    camFollow = makeRef<FlxObject>(0, 0, 2, 2);
    camFollow->screenCenter();
    add(camFollow);

    std::string help;
    for (const char* line : HELP_LINES) {
        if (!help.empty()) help += "\n\t\t\n";
        help += line;
    }
    // The closing newline gives an empty last piece, which the loop below leaves out. Eight help
    // lines with seven tab-only spacers between them make 16 pieces, of which 15 become texts.
    help += "\n";
    const std::vector<std::string> pieces = StringTools::split(help, "\n");
    const int count = static_cast<int>(pieces.size());
    for (int i = 0; i + 1 < count; ++i) {
        // Rows are 16 pixels apart and stacked up from the bottom edge: with 16 pieces the first
        // lies 271 pixels above it and the last 47.
        auto line = makeRef<FlxText>(FlxG::width - 320, FlxG::height + 16.0 * i - 16.0 * count - 15, 300,
                                     pieces[static_cast<std::size_t>(i)], 12);
        line->setCamera(camHUD);
        line->setFormat("", 12, 0xFFFFFFFF, "right", FlxTextBorderStyle::OUTLINE_FAST, 0xFF000000);
        line->scrollFactor->set(0, 0);
        line->setBorderSize(1);
        add(line);
    }

    camEditor->follow(camFollow);

    UI_box = makeRef<FlxUITabMenu>(nullptr, std::vector<FlxUITabMenu::Tab>{{"Settings", "Settings"}}, true);
    UI_box->setCamera(camMenu);
    UI_box->resize(250, 120);
    UI_box->setPosition(FlxG::width - 275, 25);
    UI_box->scrollFactor->set(0, 0);

    UI_characterbox = makeRef<FlxUITabMenu>(
        nullptr, std::vector<FlxUITabMenu::Tab>{{"Character", "Character"}, {"Animations", "Animations"}}, true);
    UI_characterbox->setCamera(camMenu);
    UI_characterbox->resize(350, 250);
    // Placed relative to UI_box, which must therefore have its size and position already.
    UI_characterbox->setPosition(UI_box->x - 100, UI_box->y + UI_box->getHeight());
    UI_characterbox->scrollFactor->set(0, 0);
    // Added before UI_box, so that whatever the upper box opens downwards is drawn over this one.
    add(UI_characterbox);
    add(UI_box);
    add(changeBGbutton);

    addSettingsUI();
    addCharacterUI();
    addAnimationsUI();
    UI_characterbox->set_selected_tab_id("Character");

    if (FlxG::mouse) FlxG::mouse->visible = true;
    // loadChar() already called this before the pages were built; it runs again now that their
    // widgets exist.
    reloadCharacterOptions();

    MusicBeatState::create();
}

// ---- The character and the ghost --------------------------------------------

std::vector<Value>& CharacterEditorState::records() const { return char_->animationRecords; }

// The list is rebuilt whole rather than patched, so an index means the same record in both copies.
void CharacterEditorState::syncTypedRecords() const {
    char_->animationsArray.clear();
    for (const Value& record : records()) char_->animationsArray.push_back(CharacterAnimRecord::fromValue(record));
}

// Converts the raw record at each call, so an edit counts even before syncTypedRecords() has run.
void CharacterEditorState::addAnimationTo(Character& character, const Value& record) const {
    character.addAnimation(CharacterAnimRecord::fromValue(record));
}

// Both characters are made anew from daAnim, with isDad inverted into the player flag.
// blahBlahBlah decides whether the offsets list is rebuilt too.
void CharacterEditorState::loadChar(bool isDad, bool blahBlahBlah) {
    emptyGroup(*charLayer);

    ghostChar = makeRef<Character>(0, 0, daAnim, !isDad);
    ghostChar->debugMode = true;
    ghostChar->setAlpha(0.6);

    char_ = makeRef<Character>(0, 0, daAnim, !isDad);
    // Forces the first record's animation; with no records, the character stays as its constructor
    // left it.
    if (!char_->animationsArray.empty()) char_->playAnim(char_->animationsArray.front().anim, true);
    char_->debugMode = true;

    // The ghost goes in first and so is drawn behind the character.
    charLayer->add(ghostChar);
    charLayer->add(char_);

    // The file's position is shifted by 400 in x: a position of (0, 350) puts the character at
    // (400, 350).
    char_->setPosition(char_->positionArray[0] + OFFSET_X + 100, char_->positionArray[1]);

    if (blahBlahBlah) genBoyOffsets();
    reloadCharacterOptions();
    // The stage depends on the new character's isPlayer, and the pointer on the position set
    // above, so both come after it.
    reloadBGs();
    updatePointerPos();
}

void CharacterEditorState::reloadCharacterImage() {
    // The name is copied before the frames are replaced, because new frames discard the animations
    // built on the old ones.
    const std::string lastAnim =
        char_->animation && char_->animation->curAnim ? char_->animation->curAnim->name : std::string();

    char_->loadFrames(char_->imageFile);
    for (const Value& record : records()) addAnimationTo(*char_, record);
    // Without records the character still gets one animation to show.
    if (records().empty()) char_->quickAnimAdd("idle", "BF idle dance");

    if (!lastAnim.empty())
        char_->playAnim(lastAnim, true);
    else
        char_->dance();

    // An empty label makes reloadGhost() hide the ghost, so a changed image starts without one.
    if (ghostDropDown) ghostDropDown->set_selectedLabel("");
    reloadGhost();
}

// Gives the ghost the character's frames, animations and offsets, then decides from the drop-down
// whether it shows.
void CharacterEditorState::reloadGhost() {
    if (!char_ || !ghostChar) return;
    ghostChar->setFrames(char_->frames);
    for (const Value& record : records()) {
        const CharacterAnimRecord anim = CharacterAnimRecord::fromValue(record);
        ghostChar->addAnimation(anim);
        // A record with fewer than two offset numbers adds no offset.
        if (anim.offsets.size() >= 2) ghostChar->addOffset(anim.anim, anim.offsets[0], anim.offsets[1]);
    }

    // The look for a chosen ghost is set first; the check below undoes it when no label is
    // selected or the drop-down is not built yet.
    char_->setAlpha(0.85);
    ghostChar->visible = true;
    if (!ghostDropDown || ghostDropDown->get_selectedLabel().empty()) {
        ghostChar->visible = false;
        char_->setAlpha(1);
    }
    ghostChar->setColor(0xFF666688);
    ghostChar->antialiasing = char_->antialiasing;

    // Relies on the width being the unscaled frame width after setFrames(): a frame 200 wide at a
    // jsonScale of 1.5 becomes 300.
    scaleToWidth(*ghostChar, ghostChar->width * char_->jsonScale);
}

// Clears the stage layer and fills it with one of two sets, moved left for a player character.
void CharacterEditorState::reloadBGs() {
    emptyGroup(*bgLayer);
    const bool player = char_ && char_->isPlayer;
    double shiftX = player ? 670 : 0;

    if (!onPixelBG) {
        // The back piece starts at x = -300 for an opponent and at -970 for a player.
        auto back = makeRef<BGSprite>("stageback", OFFSET_X - 600 - shiftX, -300, 0.9, 0.9);
        auto front = makeRef<BGSprite>("stagefront", OFFSET_X - 650 - shiftX, 500, 0.9, 0.9);
        scaleToWidth(*front, front->width * 1.1);
        bgLayer->add(back);
        bgLayer->add(front);
        // The label names the stage that the next press brings, not the present one.
        if (changeBGbutton) changeBGbutton->setText("Pixel BG");
        return;
    }

    // The pixel stage moves further for a player, by 870 to the left and 220 up.
    shiftX = player ? 670 + 200 : 0;
    const double shiftY = player ? 220 : 0;
    const double rest = OFFSET_X - 200 - shiftX;

    // The sky takes only half the sideways shift, giving x = -435 for a player and 0 otherwise.
    auto sky = makeRef<BGSprite>("weeb/weebSky", OFFSET_X - shiftX / 2 - 300, -shiftY, 0.1, 0.1);
    auto school = makeRef<BGSprite>("weeb/weebSchool", rest, 6 - shiftY, 0.6, 0.9);
    auto street = makeRef<BGSprite>("weeb/weebStreet", rest, -shiftY, 0.95, 0.95);
    auto trees = makeRef<FlxSprite>(rest - 380, -800 - shiftY);
    trees->setFrames(Paths::getPackerAtlas("weeb/weebTrees"));
    std::vector<int> treeFrames;
    for (int i = 0; i <= 18; ++i) treeFrames.push_back(i);
    trees->animation->add("treeLoop", treeFrames, 12);
    trees->animation->play("treeLoop");
    trees->scrollFactor->set(0.85, 0.85);

    // Taken before any scaling and used for every piece, so that they share one pixel size basis:
    // a sky 300 wide gives 1800, and trees of 2520.
    const double widePixels = toInt32(6 * sky->width);
    for (const Ref<FlxSprite>& piece : std::vector<Ref<FlxSprite>>{sky, school, street, trees}) {
        bgLayer->add(piece);
        // Smoothing would blur the enlarged pixels.
        piece->antialiasing = false;
    }
    for (const Ref<FlxSprite>& piece : std::vector<Ref<FlxSprite>>{sky, school, street}) scaleToWidth(*piece, widePixels);
    scaleToWidth(*trees, 1.4 * widePixels);
    if (changeBGbutton) changeBGbutton->setText("Regular BG");
}

// Starts from the character's midpoint, adds a side-dependent camera offset and centres the cross
// there. With a midpoint of (500, 400) and a cameraPosition of (20, 10), a player's point is (380,
// 310) and an opponent's (670, 310), before half the cross is subtracted. A larger camera x thus
// moves the point left for a player and right for an opponent.
void CharacterEditorState::updatePointerPos() {
    if (!char_ || !cameraFollowPointer) return;
    Ref<FlxPoint> mid = char_->getMidpoint();
    double x = mid->x;
    double y = mid->y;
    if (char_->isPlayer)
        x -= 100 + char_->cameraPosition[0];
    else
        x += 150 + char_->cameraPosition[0];
    y -= 100 - char_->cameraPosition[1];
    x -= cameraFollowPointer->width / 2;
    y -= cameraFollowPointer->height / 2;
    cameraFollowPointer->setPosition(x, y);
}

void CharacterEditorState::updatePresence() {
    // Before the health icon exists, no icon name is passed.
    DiscordClient::changePresence("Character Editor", "Character: " + daAnim,
                                  leHealthIcon ? std::optional<std::string>(leHealthIcon->getCharacter()) : std::nullopt);
}

// ---- The offsets list ---------------------------------------------------------

void CharacterEditorState::genBoyOffsets() {
    // Lets the call pass without effect until create() has made the text group.
    if (!dumbTexts) return;
    emptyGroup(*dumbTexts);

    // Counts the rows, which lie 18 pixels apart: y is 20, 38, 56 and so on.
    int k = 0;
    for (const auto& [name, offset] : char_->animOffsets) {
        const std::string line = name + ": [" + Std::string(offset[0]) + "," + Std::string(offset[1]) + "]";
        auto text = makeRef<FlxText>(10, 20 + 18.0 * k, 0, line, 15);
        text->setFormat("", 16, 0xFFFFFFFF, "center", FlxTextBorderStyle::OUTLINE, 0xFF000000);
        text->scrollFactor->set(0, 0);
        text->setBorderSize(1);
        dumbTexts->add(text);
        text->setCamera(camHUD);
        ++k;
    }

    // Shown again here because an earlier run without animations may have hidden it.
    if (textAnim) textAnim->visible = true;
    if (dumbTexts->length() == 0) {
        auto text = makeRef<FlxText>(10, 38, 0, "ERROR! No animations found.", 15);
        text->scrollFactor->set(0, 0);
        text->setBorderSize(1);
        dumbTexts->add(text);
        if (textAnim) textAnim->visible = false;
    }
}

/*
 * Draws one receptor of the note lanes, from either a pixel sheet cut into a grid or a Sparrow
 * atlas. The constructor sets the lane and then the skin, whose setter loads graphic and
 * animations through reloadNote; postAddedToGroup later moves the receptor to its place. playAnim
 * is the common path for changing the look, as it also recentres the sprite and sets the lane's
 * colour shift. update returns the receptor to "static" when the resetAnim countdown ends.
 */
#include "StrumNote.h"

#include <cstdlib>

#include "ClientPrefs.h"
#include "ColorSwap.h"
#include "Note.h"
#include "Paths.h"
#include "PlayState.h"
#include "core/ClassBuilder.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/math/FlxPoint.h"

namespace {

// The sheet has 4 columns and 5 rows, so a frame is row * 4 + lane. Lane 2 gets static 2, pressed
// 6 and 10, confirm 14 and 18. A lane above 3 gets only the colour animations, as its frames would
// come from the wrong column.
void addPixelAnims(FlxAnimationController& anims, int lane) {
    anims.add("green", {6});
    anims.add("red", {7});
    anims.add("blue", {5});
    anims.add("purple", {4});
    if (lane > 3) return;
    anims.add("static", {lane});
    anims.add("pressed", {4 + lane, 8 + lane}, 12, false);
    anims.add("confirm", {12 + lane, 16 + lane}, lane == 2 ? 12 : 24, false);
}

void addSparrowAnims(FlxAnimationController& anims, int lane) {
    anims.addByPrefix("green", "arrowUP");
    anims.addByPrefix("blue", "arrowDOWN");
    anims.addByPrefix("purple", "arrowLEFT");
    anims.addByPrefix("red", "arrowRIGHT");
    // lane indexes the four-entry tables below, so this return has to come first.
    if (lane > 3) return;
    static const char* const statics[4] = {"arrowLEFT", "arrowDOWN", "arrowUP", "arrowRIGHT"};
    static const char* const names[4] = {"left", "down", "up", "right"};
    anims.addByPrefix("static", statics[lane]);
    anims.addByPrefix("pressed", std::string(names[lane]) + " press", 24, false);
    anims.addByPrefix("confirm", std::string(names[lane]) + " confirm", 24, false);
}

}  // namespace

StrumNote::StrumNote(double x_, double y_, int leData, int player_) : FlxSprite(x_, y_) {
    colorSwap = makeRef<ColorSwap>();
    shader = colorSwap->shader;
    noteData = leData;
    player = player_;
    // Receptors need a skin name of two characters at least.
    std::string skin = PlayState::SONG.getString("arrowSkin");
    // reloadNote reads noteData, so the lane has to be set before the skin.
    set_texture(skin.size() >= 2 ? skin : "NOTE_assets");
    scrollFactor->set(0, 0);
}

std::string StrumNote::set_texture(const std::string& value) {
    // Setting the same name again loads nothing; call reloadNote directly to force it.
    if (value != texture) {
        texture = value;
        reloadNote();
    }
    return value;
}

void StrumNote::reloadNote() {
    // Loading new frames drops the current animation, so its name is kept and played again at the
    // end. In the constructor it is empty and nothing is replayed.
    std::string lastAnim = animation->name();
    int lane = std::abs(noteData);
    if (PlayState::isPixelStage) {
        Ref<FlxGraphic> sheet = Paths::image("pixelUI/" + texture);
        int cellWidth = sheet ? sheet->width() / 4 : 0, cellHeight = sheet ? sheet->height() / 5 : 0;
        if (sheet && cellWidth > 0 && cellHeight > 0) loadGraphic(sheet, true, cellWidth, cellHeight);
        antialiasing = false;
        // The size is taken from the width of the frames just loaded, so scaling follows loading
        // and updateHitbox follows scaling.
        setGraphicSize(static_cast<int>(width * PlayState::daPixelZoom));
        addPixelAnims(*animation, lane);
    } else {
        setFrames(Paths::getSparrowAtlas(texture));
        addSparrowAnims(*animation, lane);
        antialiasing = ClientPrefs::globalAntialiasing;
        setGraphicSize(static_cast<int>(width * 0.7));
    }
    updateHitbox();
    if (!lastAnim.empty()) playAnim(lastAnim, true);
}

void StrumNote::playAnim(const std::string& anim, bool force) {
    animation->play(anim, force);
    // Frames of different animations can differ in size, so offsets and origin are computed anew
    // after each change.
    centerOffsets();
    centerOrigin();
    std::string current = animation->name();
    if (current.empty() || current == "static") {
        colorSwap->set_hue(0);
        colorSwap->set_saturation(0);
        colorSwap->set_brightness(0);
        return;
    }
    Note::applyLaneShift(*colorSwap, noteData);
}

void StrumNote::postAddedToGroup() {
    playAnim("static");
    // These steps add to x, so a second call would shift the receptor again. On a screen 1280
    // wide, lane 2 of player 1 moves by 2 * swagWidth + 50 + 640.
    x += Note::swagWidth * noteData;
    x += 50;
    x += (FlxG::width / 2.0) * player;
    ID = noteData;
}

void StrumNote::update(double elapsed) {
    // Seconds left until "static"; 0 means no countdown. With 0.15 set and steps of 0.1 it goes to
    // 0.05, then to -0.05, which plays "static" and stores 0.
    if (resetAnim > 0) {
        resetAnim -= elapsed;
        if (resetAnim <= 0) {
            playAnim("static");
            resetAnim = 0;
        }
    }
    if (animation->name() == "confirm" && !PlayState::isPixelStage) centerOrigin();
    FlxSprite::update(elapsed);
}

REFLECT_CLASS(StrumNote, "StrumNote", FlxSprite) {
    c.field("colorSwap", &StrumNote::colorSwap);
    c.field("resetAnim", &StrumNote::resetAnim);
    c.field("noteData", &StrumNote::noteData);
    c.field("direction", &StrumNote::direction);
    c.field("downScroll", &StrumNote::downScroll);
    c.field("sustainReduce", &StrumNote::sustainReduce);
    c.field("player", &StrumNote::player);
    c.property("texture", &StrumNote::texture, &StrumNote::set_texture);
    c.method("postAddedToGroup", &StrumNote::postAddedToGroup);
    c.method("playAnim", &StrumNote::playAnim, {false});
    c.method("reloadNote", &StrumNote::reloadNote);
    c.method("set_texture", &StrumNote::set_texture);
    c.noFactory();
}

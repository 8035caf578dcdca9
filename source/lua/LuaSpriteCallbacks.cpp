/*
 * Turns script calls into work on sprites, both those scripts make under a tag and those the
 * current instance holds in its fields. A callback resolves its first argument with one of several
 * finders, which differ in how widely they look, and then applies a helper that the deprecated
 * callbacks often share. Making a sprite only creates it and stores it in the play state's
 * modchartSprites; addLuaSprite must follow to put it into the draw order, and wasAdded keeps that
 * from happening twice. A target that is not found leaves things unchanged, and some callbacks
 * also trace a message.
 */
#include "lua/LuaSpriteCallbacks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ClientPrefs.h"
#include "ModchartSprite.h"
#include "Paths.h"
#include "PlayState.h"
#include "TambleLua.h"
#include "core/Reflect.h"
#include "core/Std.h"
#include "core/StringTools.h"
#include "core/ValueMap.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/group/FlxGroupBase.h"
#include "flixel/math/FlxPoint.h"
#include "lua/LuaArgs.h"
#include "lua/LuaColor.h"
#include "lua/LuaScriptObjects.h"
#include "openfl/display/BitmapData.h"

namespace {

Ref<PlayState> playState() { return PlayState::instance.lock(); }

// A missing argument becomes the literal name "null", which then goes through the same lookup as a
// real name.
std::string nameOf(const LuaArgs& args, std::size_t i = 0) { return args.text(i, "null"); }

// S: a script sprite of that tag.
Ref<ModchartSprite> scriptSprite(const std::string& tag) { return LuaScriptObjects::sprite(tag); }

// A field of the current instance when it is an object of class T.
template <class T>
Ref<T> fieldOf(const std::string& name, bool (*accepts)(const Value&)) {
    // The accepts test runs before the cast, so it has to match T: a field of another kind gives
    // null instead of a wrongly typed object.
    Value field = Reflect::getProperty(TambleLua::getInstance(), name);
    return accepts(field) ? field.asObject<T>() : nullptr;
}

// SF: a script sprite, else a sprite field.
Ref<FlxSprite> spriteOrField(const std::string& name) {
    // A script sprite hides an instance field of the same name. Script texts are not looked up
    // here; anySprite is the finder that includes them.
    if (auto sprite = scriptSprite(name)) return sprite;
    return fieldOf<FlxSprite>(name, &Reflect::isSprite);
}

// SOF: a script sprite, else any positioned object field.
Ref<FlxObject> spriteOrObjectField(const std::string& name) {
    if (auto sprite = scriptSprite(name)) return sprite;
    return fieldOf<FlxObject>(name, &Reflect::isObject);
}

// The sprite map, the text map, then the field: what getObjectDirectly finds.
Value anyNamed(const std::string& name) { return TambleLua::getObjectDirectly(name); }

// STF: that, when it is a sprite (texts count).
Ref<FlxSprite> anySprite(const std::string& name) {
    Value found = anyNamed(name);
    return Reflect::isSprite(found) ? found.asObject<FlxSprite>() : nullptr;
}

// "0, 2,4" -> {0, 2, 4}; a piece that is no number is frame 0.
std::vector<int> indexList(const std::string& text) {
    // A bad piece still takes its place, so the number of frames and their timing are kept:
    // "1,x,3" gives {1, 0, 3}. A missing list arrives as "null" and gives {0}.
    std::vector<int> indices;
    for (const std::string& piece : StringTools::split(StringTools::trim(text), ","))
        indices.push_back(Std::parseInt(piece).value_or(0));
    return indices;
}

// An empty image name leaves the sprite's present graphic alone.
void loadImage(FlxSprite& sprite, const std::string& image) {
    if (!image.empty()) sprite.loadGraphic(Paths::image(image));
}

// Takes width, height and colour from arguments 1 to 3, after the name. A missing colour reaches
// LuaColor as the text "null".
void fillGraphic(FlxSprite& sprite, const LuaArgs& args) {
    sprite.makeGraphic(args.integer(1), args.integer(2), LuaColor::fromText(nameOf(args, 3)));
}

// Defaults to 24 frames a second, looping. The first animation added starts at once because
// nothing is current yet; later ones are only registered and do not interrupt it.
void addByPrefix(FlxSprite& sprite, const LuaArgs& args) {
    sprite.animation->addByPrefix(nameOf(args, 1), nameOf(args, 2), args.integer(3, 24), args.flag(4, true));
    if (!sprite.animation->curAnim) sprite.animation->play(nameOf(args, 1), true);
}

// The frame list takes argument 3, which moves the frame rate to argument 4. Unlike addByPrefix
// there is no loop argument: these animations play once.
void addByIndices(FlxSprite& sprite, const LuaArgs& args) {
    sprite.animation->addByIndices(nameOf(args, 1), nameOf(args, 2), indexList(nameOf(args, 3)), "",
                                   args.integer(4, 24), false);
    if (!sprite.animation->curAnim) sprite.animation->play(nameOf(args, 1), true);
}

// Sets the object's cameras to the named one; false when there is no object.
bool putOnCamera(const Value& found, const std::string& camera) {
    if (!Reflect::isObject(found)) return false;
    // Replaces the whole camera list, so the object is drawn on this one camera from now on.
    found.asObject<FlxObject>()->setCameras({TambleLua::cameraFromString(camera)});
    return true;
}

// The hitbox is recomputed after the scale is set, since it is derived from the scale; in the
// other order it would keep the old size.
void scaleSprite(FlxSprite& sprite, const LuaArgs& args) {
    sprite.scale->set(args.number(1), args.number(2));
    sprite.updateHitbox();
}

int indexIn(const Ref<FlxGroupBase>& group, const Ref<FlxBasic>& object) {
    return LuaScriptObjects::indexIn(group, object);
}

// Where a sprite added behind the characters goes in the play state: before
// the girlfriend group, or before the player group when that comes earlier,
// else before the opponent group when that comes earlier.
int behindTheCharacters(const Ref<PlayState>& state) {
    // A negative index means the group is not in the state. With girlfriend 4, player 6 and
    // opponent 2 the result is 2. With girlfriend 4, player 3 and opponent 2 it is 3, because the
    // opponent is looked at only when the player's test fails. If none is present the result stays
    // negative, which the caller takes as "on top".
    int position = indexIn(state, state->gfGroup);
    int player = indexIn(state, state->boyfriendGroup);
    int opponent = indexIn(state, state->dadGroup);
    if (player >= 0 && (position < 0 || player < position))
        position = player;
    else if (opponent >= 0 && (position < 0 || opponent < position))
        position = opponent;
    return position;
}

void warnDeprecated(TambleLua& host, const std::string& name, const std::string& instead) {
    host.luaTrace(name + " is deprecated! Use " + instead + " instead", false, true);
}

}  // namespace

// Arguments are tag, image, x and y. The sprite is not visible yet; it only waits under its tag
// for addLuaSprite.
Value LuaSpriteCallbacks::makeLuaSprite(TambleLua&, const LuaArgs& args) {
    auto state = playState();
    if (!state) return Value();
    std::string tag = LuaScriptObjects::withoutDots(nameOf(args));
    // Clears what the tag held before the new sprite takes it over. The tag is rewritten by
    // withoutDots first, so that the reset and the later store use the same key.
    TambleLua::resetSpriteTag(tag);
    auto sprite = makeRef<ModchartSprite>(args.number(2), args.number(3));
    loadImage(*sprite, args.text(1, ""));
    sprite->antialiasing = ClientPrefs::globalAntialiasing;
    // A script may have set the map to nil: the sprite is then kept by no tag.
    if (state->modchartSprites) state->modchartSprites->set(Value(tag), Value(sprite));
    return Value();
}

// Like makeLuaSprite, but the image is loaded as an animation sheet, whose format is argument 4
// and "sparrow" by default.
Value LuaSpriteCallbacks::makeAnimatedLuaSprite(TambleLua&, const LuaArgs& args) {
    auto state = playState();
    if (!state) return Value();
    std::string tag = LuaScriptObjects::withoutDots(nameOf(args));
    TambleLua::resetSpriteTag(tag);
    auto sprite = makeRef<ModchartSprite>(args.number(2), args.number(3));
    TambleLua::loadFrames(sprite, args.text(1, ""), args.text(4, "sparrow"));
    sprite->antialiasing = ClientPrefs::globalAntialiasing;
    // A script may have set the map to nil: the sprite is then kept by no tag.
    if (state->modchartSprites) state->modchartSprites->set(Value(tag), Value(sprite));
    return Value();
}

Value LuaSpriteCallbacks::makeGraphic(TambleLua&, const LuaArgs& args) {
    if (auto sprite = spriteOrField(nameOf(args))) fillGraphic(*sprite, args);
    return Value();
}

Value LuaSpriteCallbacks::loadGraphic(TambleLua&, const LuaArgs& args) {
    // Uses the wider finder, so a script text's tag is accepted here, whereas makeGraphic does not
    // look among the texts.
    if (auto sprite = anySprite(nameOf(args))) loadImage(*sprite, args.text(1, ""));
    return Value();
}

Value LuaSpriteCallbacks::loadFrames(TambleLua&, const LuaArgs& args) {
    // Without an image name the sprite keeps the frames it has.
    std::string image = args.text(1, "");
    if (auto sprite = anySprite(nameOf(args)); sprite && !image.empty())
        TambleLua::loadFrames(sprite, image, args.text(2, "sparrow"));
    return Value();
}

Value LuaSpriteCallbacks::addAnimationByPrefix(TambleLua&, const LuaArgs& args) {
    if (auto sprite = spriteOrField(nameOf(args))) addByPrefix(*sprite, args);
    return Value();
}

Value LuaSpriteCallbacks::addAnimationByIndices(TambleLua&, const LuaArgs& args) {
    if (auto sprite = spriteOrField(nameOf(args))) addByIndices(*sprite, args);
    return Value();
}

Value LuaSpriteCallbacks::objectPlayAnimation(TambleLua&, const LuaArgs& args) {
    std::string name = nameOf(args);
    if (auto sprite = scriptSprite(name)) {
        // The start frame in argument 3 applies to script sprites; the branch for instance fields
        // does not read it.
        sprite->animation->play(nameOf(args, 1), args.flag(2), false, args.integer(3));
    } else if (auto field = fieldOf<FlxSprite>(name, &Reflect::isSprite)) {
        field->animation->play(nameOf(args, 1), args.flag(2));
    }
    return Value();
}

Value LuaSpriteCallbacks::addLuaSprite(TambleLua&, const LuaArgs& args) {
    auto state = playState();
    auto sprite = scriptSprite(nameOf(args));
    // A second call for a sprite already placed does nothing, so it is not inserted twice or
    // moved.
    if (!state || !sprite || sprite->wasAdded) return Value();
    Value instance = TambleLua::getInstance();
    auto target = instance.asObject<FlxGroupBase>();
    if (!target) return Value();
    // A negative position means in front of everything. It stays so when argument 1 is true.
    int position = -1;
    if (!args.flag(1)) {
        // An index is valid only in the group it was measured in. behindTheCharacters measures in
        // the play state, so once the player is dead the position is taken from the current
        // instance instead, just before its "boyfriend" object.
        position = state->isDead ? indexIn(target, Reflect::getProperty(instance, "boyfriend").asObject<FlxBasic>())
                                 : behindTheCharacters(state);
    }
    // In front, or with nothing to stand behind: over everything there.
    LuaScriptObjects::placeIn(sprite, target, position);
    sprite->wasAdded = true;
    return Value();
}

// The destroy flag defaults to true, so a call with the tag alone frees the tag as well.
Value LuaSpriteCallbacks::removeLuaSprite(TambleLua&, const LuaArgs& args) {
    // With destroy this is the tag's reset; without, the sprite only leaves
    // the screen and keeps its tag.
    if (args.flag(1, true))
        TambleLua::resetSpriteTag(nameOf(args));
    else if (auto sprite = scriptSprite(nameOf(args)))
        LuaScriptObjects::takeOut(sprite);
    return Value();
}

Value LuaSpriteCallbacks::setScrollFactor(TambleLua&, const LuaArgs& args) {
    if (auto object = spriteOrObjectField(nameOf(args))) object->scrollFactor->set(args.number(1), args.number(2));
    return Value();
}

Value LuaSpriteCallbacks::setGraphicSize(TambleLua& host, const LuaArgs& args) {
    if (auto sprite = spriteOrField(nameOf(args))) {
        // Resizing changes the scale and leaves the hitbox behind, hence the update that follows.
        // In flixel a size of 0 on one side keeps the proportions: a 100x50 frame set to 200 and 0
        // is shown at 200x100.
        sprite->setGraphicSize(args.integer(1), args.integer(2));
        sprite->updateHitbox();
    } else {
        host.luaTrace("Couldnt find object: " + nameOf(args));
    }
    return Value();
}

Value LuaSpriteCallbacks::scaleObject(TambleLua& host, const LuaArgs& args) {
    if (auto sprite = spriteOrField(nameOf(args)))
        scaleSprite(*sprite, args);
    else
        host.luaTrace("Couldnt find object: " + nameOf(args));
    return Value();
}

Value LuaSpriteCallbacks::updateHitbox(TambleLua& host, const LuaArgs& args) {
    if (auto sprite = spriteOrField(nameOf(args)))
        sprite->updateHitbox();
    else
        host.luaTrace("Couldnt find object: " + nameOf(args));
    return Value();
}

Value LuaSpriteCallbacks::updateHitboxFromGroup(TambleLua&, const LuaArgs& args) {
    Value container = Reflect::getProperty(TambleLua::getInstance(), nameOf(args));
    // An element that is not a sprite casts to null and is skipped without a message.
    if (auto sprite = Reflect::elementAt(container, args.integer(1)).asObject<FlxSprite>()) sprite->updateHitbox();
    return Value();
}

Value LuaSpriteCallbacks::screenCenter(TambleLua& host, const LuaArgs& args) {
    auto sprite = anySprite(nameOf(args));
    if (!sprite) {
        host.luaTrace("Object " + nameOf(args) + " doesn't exist!");
        return Value();
    }
    // Case and outer spaces are ignored, so " X " centres horizontally. Text other than "x" or "y"
    // centres on both axes, as does a missing argument.
    std::string axes = StringTools::toLowerCase(StringTools::trim(args.text(1, "xy")));
    sprite->screenCenter(axes == "x" ? FlxAxes::X : axes == "y" ? FlxAxes::Y : FlxAxes::XY);
    return Value();
}

// The returned boolean tells the script whether the object was found.
Value LuaSpriteCallbacks::setObjectCamera(TambleLua& host, const LuaArgs& args) {
    if (putOnCamera(anyNamed(nameOf(args)), args.text(1, ""))) return Value(true);
    host.luaTrace("Object " + nameOf(args) + " doesn't exist!");
    return Value(false);
}

Value LuaSpriteCallbacks::setBlendMode(TambleLua& host, const LuaArgs& args) {
    if (auto sprite = spriteOrField(nameOf(args))) {
        sprite->blend = TambleLua::blendModeFromString(args.text(1, ""));
        return Value(true);
    }
    host.luaTrace("Object " + nameOf(args) + " doesn't exist!");
    return Value(false);
}

Value LuaSpriteCallbacks::objectsOverlap(TambleLua&, const LuaArgs& args) {
    auto first = anyNamed(nameOf(args)).asObject<FlxBasic>();
    auto second = anyNamed(nameOf(args, 1)).asObject<FlxBasic>();
    // Both objects must exist before the call, because flixel's overlap gives a null argument a
    // meaning of its own, such as the whole current state. Casting to FlxBasic lets groups be
    // tested too.
    return Value(first && second && FlxG::overlap(first, second));
}

Value LuaSpriteCallbacks::getPixelColor(TambleLua&, const LuaArgs& args) {
    auto sprite = anySprite(nameOf(args));
    if (!sprite) return Value(0);
    // Prefers the frame now showing, so the coordinates count from that frame's corner; the full
    // graphic is used only when there is no frame image.
    Ref<BitmapData> bitmap = sprite->framePixels();
    if (!bitmap) bitmap = sprite->pixels();
    if (!bitmap) return Value(0);
    // The colour is handed over as a signed 32-bit number, so opaque colours come out negative:
    // 0xFFFF0000 becomes -65536. The 0 returned for a missing sprite equals a fully transparent
    // black pixel.
    return Value(static_cast<std::int32_t>(bitmap->getPixel32(args.integer(1), args.integer(2))));
}

Value LuaSpriteCallbacks::luaSpriteMakeGraphic(TambleLua& host, const LuaArgs& args) {
    warnDeprecated(host, "luaSpriteMakeGraphic", "makeGraphic");
    if (auto sprite = scriptSprite(nameOf(args))) fillGraphic(*sprite, args);
    return Value();
}

Value LuaSpriteCallbacks::luaSpriteAddAnimationByPrefix(TambleLua& host, const LuaArgs& args) {
    warnDeprecated(host, "luaSpriteAddAnimationByPrefix", "addAnimationByPrefix");
    if (auto sprite = scriptSprite(nameOf(args))) addByPrefix(*sprite, args);
    return Value();
}

Value LuaSpriteCallbacks::luaSpriteAddAnimationByIndices(TambleLua& host, const LuaArgs& args) {
    warnDeprecated(host, "luaSpriteAddAnimationByIndices", "addAnimationByIndices");
    if (auto sprite = scriptSprite(nameOf(args))) addByIndices(*sprite, args);
    return Value();
}

Value LuaSpriteCallbacks::luaSpritePlayAnimation(TambleLua& host, const LuaArgs& args) {
    warnDeprecated(host, "luaSpritePlayAnimation", "objectPlayAnimation");
    // Starts at the default frame; the start frame that objectPlayAnimation accepts is not read
    // here.
    if (auto sprite = scriptSprite(nameOf(args))) sprite->animation->play(nameOf(args, 1), args.flag(2));
    return Value();
}

Value LuaSpriteCallbacks::setLuaSpriteCamera(TambleLua& host, const LuaArgs& args) {
    warnDeprecated(host, "setLuaSpriteCamera", "setObjectCamera");
    // The sprite is wrapped in a Value because putOnCamera also serves setObjectCamera, which
    // looks up values of unknown kind.
    if (auto sprite = scriptSprite(nameOf(args)); sprite && putOnCamera(Value(sprite), args.text(1, "")))
        return Value(true);
    host.luaTrace("Lua sprite with tag: " + nameOf(args) + " doesn't exist!");
    return Value(false);
}

Value LuaSpriteCallbacks::setLuaSpriteScrollFactor(TambleLua& host, const LuaArgs& args) {
    warnDeprecated(host, "setLuaSpriteScrollFactor", "setScrollFactor");
    if (auto sprite = scriptSprite(nameOf(args))) sprite->scrollFactor->set(args.number(1), args.number(2));
    return Value();
}

Value LuaSpriteCallbacks::scaleLuaSprite(TambleLua& host, const LuaArgs& args) {
    warnDeprecated(host, "scaleLuaSprite", "scaleObject");
    if (auto sprite = scriptSprite(nameOf(args))) scaleSprite(*sprite, args);
    return Value();
}

Value LuaSpriteCallbacks::getPropertyLuaSprite(TambleLua& host, const LuaArgs& args) {
    warnDeprecated(host, "getPropertyLuaSprite", "getProperty");
    auto sprite = scriptSprite(nameOf(args));
    // A missing sprite gives nil without a message, so the script cannot tell it from a property
    // that is nil.
    return sprite ? Reflect::getPath(Value(sprite), nameOf(args, 1)) : Value();
}

Value LuaSpriteCallbacks::setPropertyLuaSprite(TambleLua& host, const LuaArgs& args) {
    warnDeprecated(host, "setPropertyLuaSprite", "setProperty");
    if (auto sprite = scriptSprite(nameOf(args)))
        Reflect::setPath(Value(sprite), nameOf(args, 1), args.value(2));
    else
        host.luaTrace("Lua sprite with tag: " + nameOf(args) + " doesn't exist!");
    return Value();
}

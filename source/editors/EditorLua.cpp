/*
 * Gives Lua scripts access to the chart editor's test play through a TambleLua host set up with
 * its own globals and callbacks. The constructor hands the host two hooks, one publishing the
 * globals and one registering the functions. Those functions look up the current EditorPlayState
 * at call time and reach its fields by name through Reflect. The EditorLua methods forward to the
 * host, and its lua pointer is copied from the host again after a stop.
 */
#include "editors/EditorLua.h"

#include "ClientPrefs.h"
#include "Conductor.h"
#include "DiscordClient.h"
#include "PlayState.h"
#include "TambleLua.h"
#include "core/ClassBuilder.h"
#include "core/Reflect.h"
#include "core/StringTools.h"
#include "editors/EditorPlayState.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "lua/LuaArgs.h"
#include "lua/LuaColor.h"
#include "lua/LuaScriptObjects.h"

REFLECT_STATICS(EditorLua, "editors.EditorLua") {
    c.staticProperty("Function_Stop", [] { return EditorLua::Function_Stop; });
    c.staticProperty("Function_Continue", [] { return EditorLua::Function_Continue; });
}

namespace {

// Locked anew on each call, so a registered callback does not keep the test play alive between
// calls.
Value testPlay() { return Value(EditorPlayState::instance.lock()); }

// The field of the test play a group function names (one name, never split).
Value fieldNamed(const LuaArgs& args) { return Reflect::getProperty(testPlay(), args.text(0, "null")); }

// The path rule: every piece a field name, starting at the test play.
Value holderOf(const std::vector<std::string>& pieces) {
    Value holder = testPlay();
    // Stops one piece early, because the caller reads or writes the last one itself. For
    // "boyfriend.scale.x" the loop follows "boyfriend" and "scale", leaving "x"; for a single name
    // the holder is the test play. Writing i + 1 on the left avoids an unsigned wrap on an empty
    // list.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) holder = Reflect::getProperty(holder, pieces[i]);
    return holder;
}

std::vector<std::string> pieces(const std::string& path) {
    auto split = StringTools::split(path, ".");
    // Callers use back(), which is undefined on an empty vector, so there must be at least one
    // piece.
    if (split.empty()) split.emplace_back();
    return split;
}

Value getProperty(const LuaArgs& args) {
    auto path = pieces(args.text(0, "null"));
    return Reflect::getProperty(holderOf(path), path.back());
}

Value setProperty(const LuaArgs& args) {
    auto path = pieces(args.text(0, "null"));
    Reflect::setProperty(holderOf(path), path.back(), args.value(1));
    return Value();
}

// The element rule: a group member's field named by the whole key; a list
// entry indexed by a whole key from -1 to 255, else its field of that name.
Value getPropertyFromGroup(const LuaArgs& args) {
    Value container = fieldNamed(args);
    Value element = Reflect::elementAt(container, args.integer(1));
    const Value& key = args.value(2);
    // The group test comes first, so a whole number key on a group member is still used as a field
    // name: 3 becomes "3". On a plain list the same key picks entry 3 of the element.
    if (!Reflect::isEngineGroup(container) && key.isInt()) return Reflect::elementAt(element, key.asInt());
    return Reflect::getProperty(element, key.toString());
}

Value setPropertyFromGroup(const LuaArgs& args) {
    Value container = fieldNamed(args);
    Value element = Reflect::elementAt(container, args.integer(1));
    const Value& key = args.value(2);
    // A missing element ends the call before either kind of write.
    if (element.isNull()) return Value();
    if (!Reflect::isEngineGroup(container) && key.isInt()) {
        // A negative key, or an element that is not a list, writes nothing. The return below
        // applies in those cases too, so a whole number key on a plain list never falls through to
        // the field write.
        if (ArrayRef list = element.asArray(); list && key.asInt() >= 0)
            list->set(static_cast<std::size_t>(key.asInt()), args.value(3));
        return Value();
    }
    Reflect::setProperty(element, key.toString(), args.value(3));
    return Value();
}

Value removeFromGroup(const LuaArgs& args) {
    LuaScriptObjects::removeAt(fieldNamed(args), args.integer(1), args.editorFlag(2));
    return Value();
}

Value getColorFromHex(const LuaArgs& args) {
    // The signed cast keeps the 32 bits but changes how they read as a number: 0xFFFF0000 reaches
    // the script as -65536.
    return Value(static_cast<std::int32_t>(LuaColor::fromText(args.text(0, "null"))));
}

// The type is checked before the cast, and anything but a sprite gives null, which turns the three
// functions below into no-ops. The name is a single field, so a dotted path is not followed here.
Ref<FlxSprite> spriteNamed(const LuaArgs& args) {
    Value field = fieldNamed(args);
    return Reflect::isSprite(field) ? field.asObject<FlxSprite>() : nullptr;
}

Value setGraphicSize(const LuaArgs& args) {
    if (auto sprite = spriteNamed(args)) {
        sprite->setGraphicSize(args.integer(1), args.integer(2));
        // Must follow the resize: setGraphicSize changes only the scale, and updateHitbox then
        // derives width, height and offset from it.
        sprite->updateHitbox();
    }
    return Value();
}

Value scaleObject(const LuaArgs& args) {
    if (auto sprite = spriteNamed(args)) {
        // These are factors of the frame size, not pixels: 2 and 0.5 make a 100 by 100 frame 200
        // wide and 50 high. The hitbox is updated afterwards for the same reason as in
        // setGraphicSize.
        sprite->scale->set(args.number(1), args.number(2));
        sprite->updateHitbox();
    }
    return Value();
}

Value updateHitbox(const LuaArgs& args) {
    if (auto sprite = spriteNamed(args)) sprite->updateHitbox();
    return Value();
}

// The numbers are copied at the time of the call, so a later change of Conductor or ClientPrefs
// does not reach the script through these globals.
void publishGlobals(TambleLua& host) {
    const Value& song = PlayState::SONG;
    host.set("Function_Stop", Value(EditorLua::Function_Stop));
    host.set("Function_Continue", Value(EditorLua::Function_Continue));
    host.set("inChartEditor", Value(true));
    host.set("curBpm", Value(Conductor::bpm));
    host.set("bpm", song.get("bpm"));
    host.set("scrollSpeed", song.get("speed"));
    host.set("crochet", Value(Conductor::crochet));
    host.set("stepCrochet", Value(Conductor::stepCrochet));
    // Both the sound front end and its music may be absent, in which case the length is 0.
    host.set("songLength", Value(FlxG::sound && FlxG::sound->music ? FlxG::sound->music->length() : 0.0));
    host.set("songName", song.get("song"));
    host.set("screenWidth", Value(FlxG::width));
    host.set("screenHeight", Value(FlxG::height));
    // Makes sixteen globals, from defaultPlayerStrumX0 to defaultOpponentStrumY3, all starting at
    // 0.
    for (int lane = 0; lane < 4; ++lane) {
        std::string n = std::to_string(lane);
        for (const char* name :
             {"defaultPlayerStrumX", "defaultPlayerStrumY", "defaultOpponentStrumX", "defaultOpponentStrumY"})
            host.set(name + n, Value(0));
    }
    host.set("downscroll", Value(ClientPrefs::downScroll));
    host.set("middlescroll", Value(ClientPrefs::middleScroll));
}

using EditorFunction = Value (*)(const LuaArgs&);

void registerFunctions(TambleLua& host) {
    // The number beside each function is one more than the highest argument index it reads:
    // setPropertyFromGroup reads 0 to 3, so it has 4. Keep the two in step when a function gains
    // an argument.
    const std::pair<const char*, std::pair<int, EditorFunction>> functions[] = {
        {"getProperty", {1, &getProperty}},
        {"setProperty", {2, &setProperty}},
        {"getPropertyFromGroup", {3, &getPropertyFromGroup}},
        {"setPropertyFromGroup", {4, &setPropertyFromGroup}},
        {"removeFromGroup", {3, &removeFromGroup}},
        {"getColorFromHex", {1, &getColorFromHex}},
        {"setGraphicSize", {3, &setGraphicSize}},
        {"scaleObject", {3, &scaleObject}},
        {"updateHitbox", {1, &updateHitbox}},
    };
    for (const auto& [name, row] : functions) {
        // The pointer is copied so that the lambda holds it by value; the table is local and gone
        // by the time a script makes a call.
        EditorFunction function = row.second;
        host.addCallback(name, row.first, [function](std::span<const Value> arguments) {
            return function(LuaArgs(arguments));
        });
    }
    DiscordClient::addLuaCallbacks(host);
}

TambleLua::Setup editorSetup() {
    TambleLua::Setup setup;
    setup.publishGlobals = [](TambleLua& host) {
        // Module loading ends with the main chunk, as in the gameplay host.
        host.set("require", Value(false));
        publishGlobals(host);
    };
    setup.registerCallbacks = &registerFunctions;
    setup.reporting.caption = "Error on .LUA script!";
    setup.reporting.alertFirst = true;
    setup.reporting.loaded = "Lua file loaded succesfully:";
    return setup;
}

}  // namespace

EditorLua::EditorLua(const std::string& script) : host_(std::make_unique<TambleLua>(script, editorSetup())) {
    lua = host_->lua;
}

// Defined where TambleLua is a complete type, which the unique_ptr needs in order to delete the
// host.
EditorLua::~EditorLua() = default;

Value EditorLua::call(const std::string& event, const std::vector<Value>& args) {
    return host_->call(event, args);
}

void EditorLua::set(const std::string& variable, const Value& data) { host_->set(variable, data); }

bool EditorLua::getBool(const std::string& variable) { return host_->getBool(variable); }

bool EditorLua::resultIsAllowed(lua_State* L, int index) { return TambleLua::resultIsAllowed(L, index); }

void EditorLua::stop() {
    host_->stop();
    // The copy is taken again so that it matches whatever pointer the host holds after stopping.
    lua = host_->lua;
}

void EditorLua::addCallback(const std::string& name, NativeFunction callback) {
    host_->addCallback(name, std::move(callback));
}

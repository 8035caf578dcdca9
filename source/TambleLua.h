#pragma once
// One loaded script with its own Lua state. The play state talks to its
// scripts only through this interface: call an event, set a global, stop.
//
// Construction prepares the sandboxed state (lua/LuaSandbox.h), runs the
// prelude CLENSE and then the script file; when that fails the host writes
// "Error on lua script! " + the error, shows it in an alert captioned "Error
// on lua script!" and stays inactive (lua null). Otherwise it publishes its
// globals, registers its callbacks and sends "onCreate".
//
// The state runs under LuaLimits: a call that runs too long, overflows the
// native stack or passes the memory bound fails as a script error, and the
// game goes on. Finalizers the script set run after the host's calls and at
// stop (LuaSandbox), under the same bounds.
//
// Lifecycle: Loading -> Active (scriptName set) or Failed (lua null,
// scriptName empty); Active -> Stopped (lua null) by stop. Every call into
// the state runs protected: no script error, failing metamethod or failing
// __gc reaches the game. A stop that arrives while one of the host's own
// calls runs makes the host act as stopped at once and closes the state when
// the outermost call returns. Never destroy a host while one of its calls
// runs.
//
// The operations are virtual so tests can put recording hosts into the play
// state's host list.
#include <bitset>
#include <functional>
#include <memory>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Ref.h"
#include "core/Value.h"
#include "flixel/tweens/FlxEase.h"
#include "lua/LuaEventIds.h"
#include "lua/LuaLimits.h"
#include "openfl/display/BlendMode.h"
#include "presence/ScriptCallbackHost.h"

struct lua_State;
class FlxCamera;
class FlxSprite;
class FlxText;
class LuaCallbackTable;

class TambleLua : public ScriptCallbackHost {
public:
    // Results of a script event: carry on, or cancel the game's own handling.
    static constexpr int Function_Stop = 1;
    static constexpr int Function_Continue = 0;
    // Run in every new state before its script.
    static constexpr std::string_view CLENSE =
        "\n\tos.execute = nil;\n\tos.exit = nil;\n\tpackage.loaded.os.execute = nil;\n\tpackage.loaded.os.exit = "
        "nil;\n\tprocess = nil;\n\tpackage.loaded.process = nil;\n\n\t";

    // What a host does once its script has loaded: publish its globals, then
    // register its callbacks. The game's setup is publishGlobals() and
    // registerCallbacks(); tests give their own. prepareState, when set, runs
    // on the new state before the prelude.
    struct Setup {
        std::function<void(TambleLua&)> publishGlobals;
        std::function<void(TambleLua&)> registerCallbacks;
        std::function<void(lua_State*)> prepareState;
        // The time, stack and memory bounds of the script's state.
        LuaLimits::Bounds limits = LuaLimits::standard();
        // How the load is reported; the chart editor's host has texts of its own.
        struct Reporting {
            std::string caption = "Error on lua script!";
            bool alertFirst = false;
            std::string loaded = "lua file loaded succesfully:";
        } reporting;
    };
    static Setup gameSetup();

    // Loads and runs the script at path (relative to the working folder),
    // then sends it "onCreate".
    explicit TambleLua(const std::string& script);
    TambleLua(const std::string& script, const Setup& setup);
    ~TambleLua() override;

    TambleLua(const TambleLua&) = delete;
    TambleLua& operator=(const TambleLua&) = delete;

    // Calls the script's global function event with args and returns its
    // result: null when it returned nothing, Function_Continue when there
    // is no state, the function is missing or fails, or its result is a
    // function, userdata or thread.
    virtual Value call(const std::string& event, const std::vector<Value>& args);
    // False when a call of event would certainly do nothing but answer
    // Function_Continue: no state, or an event the script is known not to
    // define. Test doubles made without a script answer every event.
    bool mayAnswer(const std::string& event) const { return mayAnswer(LuaEventIds::find(event)); }
    // The same for the event of that id (LuaEventIds).
    bool mayAnswer(LuaEventIds::Id event) const { return double_ || (active() && !knownMissing(event)); }
    // Sets a global of the script; nothing when there is no state or the
    // value cannot be converted.
    virtual void set(const std::string& variable, const Value& data);
    // Closes the script state; nothing when it is closed already.
    virtual void stop();

    // True for a global holding true or the text "true".
    bool getBool(const std::string& variable);
    // Whether the Lua value at index is a result call accepts: nil, boolean,
    // number, string or table.
    static bool resultIsAllowed(lua_State* L, int index);
    // The same for a value of that type (lua_type).
    static bool typeIsAllowed(int type);

    // The game's globals and callbacks (steps of construction).
    void publishGlobals();
    void registerCallbacks();

    // Stores callback under name in the host's callback table and assigns
    // the dispatching function to the script's global of that name.
    // Arguments beyond `parameters` are not passed on.
    void addCallback(const std::string& name, NativeFunction callback) override;
    void addCallback(const std::string& name, int parameters, NativeFunction callback);

    // ---- What the callbacks share (lookups read the running play state) ---
    // The object field names refer to (the play state).
    static Value getInstance();
    // The script sprite of that tag, else (with checkForTextsToo) the script
    // text, else the field of the current instance.
    static Value getObjectDirectly(const std::string& name, bool checkForTextsToo = true);
    // The object that holds the last segment of a dotted path.
    static Value getPropertyLoopThingWhatever(const std::vector<std::string>& segments, bool checkForTextsToo = true);
    // The value at a dotted path below object, and its write.
    static Value getGroupStuff(const Value& object, const std::string& path);
    static void setGroupStuff(const Value& object, const std::string& path, const Value& value);
    // What a tween under tag animates at path: the tag's tween cancelled,
    // blanks removed; a text tag beats a sprite tag, both beat a field.
    static Value tweenShit(const std::string& tag, const std::string& path);
    static void cancelTween(const std::string& tag);
    static void cancelTimer(const std::string& tag);
    // Forget the script sprite / text of that tag: killed, taken out of the
    // members it was added to (when it was), destroyed, the tag removed.
    static void resetSpriteTag(const std::string& tag);
    static void resetTextTag(const std::string& tag);
    // A script text of that tag, else the play state's field, when it is a text.
    static Ref<FlxText> getTextObject(const std::string& name);
    // Name tables: a default for every name they do not list.
    static Ref<FlxCamera> cameraFromString(const std::string& name);
    static BlendMode blendModeFromString(const std::string& name);
    static EaseCurve getFlxEaseByString(const std::string& name = "");
    // Frames of the image key by type: texture atlas (with or without
    // antialiasing), packer, else Sparrow. Atlas errors reach the caller.
    static void loadFrames(const Ref<FlxSprite>& sprite, const std::string& image, const std::string& type);
    // The script's debug output: shown on the play screen and logged only
    // while its "luaDebugMode" is true (or ignoreCheck), and for deprecation
    // warnings also "luaDeprecatedWarnings".
    void luaTrace(const std::string& text, bool ignoreCheck = false, bool deprecated = false);

    // The script's state; null when inactive (failed load, stopped).
    lua_State* lua = nullptr;
    // No operation reads or assigns it.
    Ref<FlxCamera> camTarget;
    // The path the host was made from once it has loaded; empty for a host
    // whose script failed to load.
    std::string scriptName;
    // Set when the script has asked to close.
    bool gonnaClose = false;
    // Null until the script has loaded; emptied by stop.
    MapRef accessedProps;

protected:
    // A host that loads nothing (inactive from the start), for test doubles
    // that record what the play state sends.
    struct NoScript {};
    TambleLua(NoScript, const std::string& name);

private:
    class Entry;

    bool active() const { return lua && !stopRequested_; }
    // Whether event was found missing with no entry into the state since:
    // the script's globals change only while the state runs, so it is missing
    // still and the call can answer at once.
    bool knownMissing(LuaEventIds::Id event) const {
        return event < LuaEventIds::CAPACITY && missingAt_ == entries_ && missing_.test(event);
    }
    void rememberMissing(LuaEventIds::Id event);
    // The thread calls run on: a running callback's thread, else the main one.
    lua_State* thread() const;
    // missing: set when the event is not defined, as found by a plain read.
    // finalizersClear: set when the call found no finalizers waiting after
    // the script's function, and nothing ran in the state since.
    Value callFunction(lua_State* L, LuaEventIds::Id id, const std::string& event, const std::vector<Value>& args,
                       bool& missing, bool& finalizersClear);
    void load(const std::string& script, const Setup& setup);
    // Makes the function event calls run through (eventCaller_).
    bool makeEventCaller();
    // Runs the finalizers of what the collector found, once the outermost
    // call has returned.
    void runDueFinalizers();
    void fail(const std::string& message);
    void closeState();
    // Entries into the state so far (calls, sets, callbacks defined,
    // finalizers run).
    std::uint64_t entries_ = 0;
    // The events found missing, as of entry missingAt_ (none before the first).
    std::bitset<LuaEventIds::CAPACITY> missing_;
    std::uint64_t missingAt_ = ~std::uint64_t(0);
    // Made as a test double (NoScript).
    bool double_ = false;

    std::unique_ptr<LuaCallbackTable> callbacks_;
    std::unique_ptr<LuaLimits> limits_;
    Setup::Reporting reporting_;
    int activeCalls_ = 0;
    // The registry reference of the event caller: a native function that
    // keeps the event names as Lua strings by id and sees the finalizer queue.
    int eventCaller_ = -2;
    bool stopRequested_ = false;
};

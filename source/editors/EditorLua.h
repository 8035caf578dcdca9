#pragma once
// The chart editor's test play runs the note-type scripts of the current mod
// in these reduced hosts: the same sandboxed state, conversion and dispatch
// as the gameplay host (it is one inside), with its own failure texts, 30
// globals, nine functions rooted at the test play, the presence call, and
// "onCreate" as the only event. The test play stops each a tenth of a second
// after making it.
#include <memory>
#include <string>
#include <vector>

#include "core/Value.h"
#include "presence/ScriptCallbackHost.h"

struct lua_State;
class TambleLua;

class EditorLua : public ScriptCallbackHost {
public:
    static constexpr int Function_Stop = 1;
    static constexpr int Function_Continue = 0;

    // Loads and runs the script at path, publishes its globals, registers
    // its functions and sends "onCreate". A failed load leaves lua null.
    explicit EditorLua(const std::string& script);
    ~EditorLua();

    EditorLua(const EditorLua&) = delete;
    EditorLua& operator=(const EditorLua&) = delete;

    Value call(const std::string& event, const std::vector<Value>& args);
    void set(const std::string& variable, const Value& data);
    bool getBool(const std::string& variable);
    static bool resultIsAllowed(lua_State* L, int index);
    // Closes the state; nothing when it is closed already. Sends no event.
    void stop();
    // One more function of the script, taking up to five arguments.
    void addCallback(const std::string& name, NativeFunction callback) override;

    // The script's state; null after a failed load and after stop.
    lua_State* lua = nullptr;

private:
    std::unique_ptr<TambleLua> host_;
};

/*
 * Lets scripts create text objects, restyle them and read them back. makeLuaText stores a new text
 * in the play state's modchartTexts, and addLuaText later places it in the current instance's
 * group, with wasAdded guarding against a second placement. Setters and getters go through
 * textNamed, which also reaches the play state's own texts, while adding and removing work on
 * script texts alone. A setter without a target does nothing; a getter answers nil, -1 or 0.
 */
#include "lua/LuaTextCallbacks.h"

#include <string>

#include "ModchartText.h"
#include "Paths.h"
#include "PlayState.h"
#include "TambleLua.h"
#include "core/Std.h"
#include "core/StringTools.h"
#include "core/ValueMap.h"
#include "flixel/group/FlxGroupBase.h"
#include "flixel/text/FlxText.h"
#include "lua/LuaArgs.h"
#include "lua/LuaColor.h"
#include "lua/LuaScriptObjects.h"

namespace {

Ref<PlayState> playState() { return PlayState::instance.lock(); }

// The text a setter or getter addresses: a script text by tag, else a text
// field of the play state.
Ref<FlxText> textNamed(const LuaArgs& args) { return TambleLua::getTextObject(args.text(0, "null")); }

Ref<ModchartText> scriptText(const std::string& tag) { return LuaScriptObjects::text(tag); }

// The font file a script names: the mod folders' "fonts/" copy, else the
// base one. A path outside the content trees is kept as the name only.
void setFontOf(FlxText& text, const std::string& name) {
    // For "a.ttf" the mod path of "fonts/a.ttf" is tried first, then "assets/fonts/a.ttf" is used
    // whether or not it exists.
    std::string path = Paths::modFolders("fonts/" + name);
    if (!Paths::existsOnDisk(path)) path = "assets/fonts/" + name;
    // The name comes from a script and may climb out with "..": "../../a.ttf" would lead above
    // "assets/". Such a path is recorded but no font is opened from it.
    if (Paths::confine(path))
        text.setFont(path);
    else
        text.setFontUnopened(path);
}

}  // namespace

// Arguments are tag, text, width, x and y, so the position comes last although the constructor
// takes it first.
Value LuaTextCallbacks::makeLuaText(TambleLua&, const LuaArgs& args) {
    auto state = playState();
    if (!state) return Value();
    std::string tag = LuaScriptObjects::withoutDots(args.text(0, "null"));
    // Frees the tag's earlier text before the new one is stored; both steps use the tag as
    // withoutDots returns it.
    TambleLua::resetTextTag(tag);
    auto text = makeRef<ModchartText>(args.number(3), args.number(4), args.text(1, ""), args.integer(2));
    if (state->modchartTexts) state->modchartTexts->set(Value(tag), Value(text));
    return Value();
}

Value LuaTextCallbacks::setTextString(TambleLua&, const LuaArgs& args) {
    // A missing string empties the text.
    if (auto text = textNamed(args)) text->setText(args.text(1, ""));
    return Value();
}

Value LuaTextCallbacks::setTextSize(TambleLua&, const LuaArgs& args) {
    if (auto text = textNamed(args)) text->setSize(args.integer(1));
    return Value();
}

Value LuaTextCallbacks::setTextWidth(TambleLua&, const LuaArgs& args) {
    if (auto text = textNamed(args)) text->setFieldWidth(args.number(1));
    return Value();
}

Value LuaTextCallbacks::setTextBorder(TambleLua&, const LuaArgs& args) {
    if (auto text = textNamed(args)) {
        text->setBorderSize(args.integer(1));
        text->setBorderColor(LuaColor::fromText(args.text(2, "null")));
    }
    return Value();
}

Value LuaTextCallbacks::setTextColor(TambleLua&, const LuaArgs& args) {
    if (auto text = textNamed(args)) text->setColor(LuaColor::fromText(args.text(1, "null")));
    return Value();
}

Value LuaTextCallbacks::setTextFont(TambleLua&, const LuaArgs& args) {
    if (auto text = textNamed(args)) setFontOf(*text, args.text(1, "null"));
    return Value();
}

Value LuaTextCallbacks::setTextItalic(TambleLua&, const LuaArgs& args) {
    if (auto text = textNamed(args)) text->setItalic(args.flag(1));
    return Value();
}

Value LuaTextCallbacks::setTextAlignment(TambleLua&, const LuaArgs& args) {
    if (auto text = textNamed(args)) {
        // Left is set first as the fallback, so an unknown word ends up left-aligned and does not
        // keep the old alignment. " Center " is trimmed and lowered to "center" and accepted.
        text->setAlignment("left");
        std::string alignment = StringTools::toLowerCase(StringTools::trim(args.text(1, "left")));
        if (alignment == "center" || alignment == "right") text->setAlignment(alignment);
    }
    return Value();
}

Value LuaTextCallbacks::getTextString(TambleLua&, const LuaArgs& args) {
    auto text = textNamed(args);
    return text ? Value(text->text()) : Value();
}

Value LuaTextCallbacks::getTextSize(TambleLua&, const LuaArgs& args) {
    auto text = textNamed(args);
    // The -1 marks a missing text, as no real text has a negative size.
    return Value(text ? text->size() : -1);
}

Value LuaTextCallbacks::getTextFont(TambleLua&, const LuaArgs& args) {
    auto text = textNamed(args);
    return text ? Value(text->font()) : Value();
}

Value LuaTextCallbacks::getTextWidth(TambleLua&, const LuaArgs& args) {
    auto text = textNamed(args);
    return Value(text ? text->fieldWidth() : 0.0);
}

Value LuaTextCallbacks::addLuaText(TambleLua&, const LuaArgs& args) {
    auto text = scriptText(args.text(0, "null"));
    auto target = TambleLua::getInstance().asObject<FlxGroupBase>();
    // The target can be null when the current instance is not a group; the text then stays
    // unplaced and can be added by a later call.
    if (!text || text->wasAdded || !target) return Value();
    LuaScriptObjects::placeIn(text, target);
    text->wasAdded = true;
    return Value();
}

Value LuaTextCallbacks::removeLuaText(TambleLua&, const LuaArgs& args) {
    // With destroy this is the tag's reset; without, the text only leaves
    // the screen and keeps its tag.
    if (args.flag(1, true))
        TambleLua::resetTextTag(args.text(0, "null"));
    else if (auto text = scriptText(args.text(0, "null")))
        LuaScriptObjects::takeOut(text);
    return Value();
}

Value LuaTextCallbacks::debugPrint(TambleLua& host, const LuaArgs& args) {
    std::string line;
    // Joins the first five arguments without separators, skips nil ones and ignores the rest:
    // ("HP", nil, "low") prints "HPlow".
    for (std::size_t i = 0; i < 5; ++i)
        if (!args.isNull(i)) line += Std::string(args.value(i));
    host.luaTrace(line, true);
    return Value();
}

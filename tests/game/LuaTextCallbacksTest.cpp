// Script texts on a running play state: tags, setters and getters (also on
// the play state's own texts), showing and removing, the font lookup, and
// the debug print.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ModchartText.h"
#include "Paths.h"
#include "PlayState.h"
#include "RunningPlayState.h"
#include "TambleLua.h"
#include "TraceCapture.h"
#include "core/ValueMap.h"
#include "flixel/group/FlxGroupBase.h"
#include "flixel/text/FlxText.h"
#include "lua/LuaScriptObjects.h"

namespace {

namespace fs = std::filesystem;

// Runs the text callbacks from a script and compares what they report with the FlxText objects
// behind them. Texts are made through the script's `make` and then changed, shown or removed by
// tag through `call`, which finds the callback in _G. The tests read the results from the tag map
// modchartTexts, from the members of the state or the game-over overlay, and from the debug lines.
// The font test also works on a temporary directory tree and changes process-wide settings, which
// it puts back at its end.
const char* const kScript = R"(
function make(tag, text, width, x, y) makeLuaText(tag, text, width, x, y) return 'done' end
function call(name, a, b, c) return _G[name](a, b, c) end
function print5(a, b, c, d, e) debugPrint(a, b, c, d, e) end
function printNone() debugPrint() end
)";

class LuaTextCallbacksTest : public RunningPlayStateTest {
protected:
    void SetUp() override {
        RunningPlayStateTest::SetUp();
        host = loadScript("texts", kScript);
        ASSERT_NE(host->lua, nullptr);
        // The setter tests reach this text by its field name, so one must exist even if the state
        // was created without it.
        if (!state->scoreTxt) state->scoreTxt = makeRef<FlxText>(0, 0, 0, "Score: 0");
    }
    void TearDown() override {
        // The host goes before the state it was loaded on is torn down.
        host.reset();
        RunningPlayStateTest::TearDown();
    }

    // Passes three arguments at most, with empty Values for those left out. Making a text takes
    // five, which is why the script has a separate `make`.
    Value call(const std::string& name, Value a = Value(), Value b = Value(), Value c = Value()) {
        return host->call("call", {Value(name), a, b, c});
    }
    // Looks the tag up as written, dots included, and gives nullptr when it is unknown.
    Ref<ModchartText> tagged(const std::string& tag) const {
        return state->modchartTexts->has(Value(tag)) ? state->modchartTexts->get(Value(tag)).asObject<ModchartText>()
                                                     : nullptr;
    }

    std::unique_ptr<TambleLua> host;
    TraceCapture trace;
};

TEST_F(LuaTextCallbacksTest, TagsLoseTheirDotsAndAReusedTagReplacesTheText) {
    host->call("make", {Value("a.b"), Value("first"), Value(200), Value(10), Value(20)});
    Ref<ModchartText> first = tagged("ab");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(tagged("a.b"), nullptr);
    EXPECT_EQ(first->text(), "first");
    EXPECT_EQ(first->x, 10);
    EXPECT_EQ(first->y, 20);
    EXPECT_EQ(first->fieldWidth(), 200);
    call("addLuaText", Value("ab"));
    call("addLuaText", Value("ab"));
    EXPECT_EQ(state->members.snapshot().back(), first);  // over everything, once
    // Taken while the first text is on the screen. The second one is made but never added, so the
    // count must fall by exactly one.
    std::size_t count = state->members.size();
    // Another script reuses the tag: the old text leaves the screen.
    auto other = loadScript("other", kScript);
    other->call("make", {Value("ab"), Value("second"), Value(0), Value(0), Value(0)});
    // `first` still holds a reference, which lets the test look at the text after its tag was
    // taken over.
    EXPECT_TRUE(first->isDestroyed());
    EXPECT_FALSE(state->contains(first));
    EXPECT_EQ(state->members.size(), count - 1);
    EXPECT_EQ(tagged("ab")->text(), "second");
}

TEST_F(LuaTextCallbacksTest, SettersAndGettersOnTagsAndPlayStateTexts) {
    host->call("make", {Value("t"), Value("hello"), Value(100), Value(0), Value(0)});
    // Runs the same steps on a script text found by tag and on the play state's own text found by
    // field name.
    for (const char* name : {"t", "scoreTxt"}) {
        SCOPED_TRACE(name);
        // The object is fetched directly as well, so that setters are checked on the text itself
        // and not only through the matching getters.
        Ref<FlxText> text = TambleLua::getTextObject(name);
        ASSERT_NE(text, nullptr);
        call("setTextString", Value(name), Value("changed"));
        EXPECT_EQ(call("getTextString", Value(name)), Value("changed"));
        EXPECT_EQ(text->text(), "changed");
        // The size is a whole number and drops its fraction, 31.9 to 31, while the width below
        // keeps its 250.5.
        call("setTextSize", Value(name), Value(31.9));
        EXPECT_EQ(call("getTextSize", Value(name)), Value(31));
        call("setTextWidth", Value(name), Value(250.5));
        EXPECT_EQ(call("getTextWidth", Value(name)), Value(250.5));
        call("setTextBorder", Value(name), Value(3), Value("00FF00"));
        EXPECT_EQ(text->borderSize(), 3);
        // Compared with its alpha byte: six plain digits give an opaque border colour.
        EXPECT_EQ(text->borderColor(), 0xFF00FF00u);
        call("setTextItalic", Value(name), Value(true));
        EXPECT_TRUE(text->italic());
        // A text's colour is its RGB (its alpha is its own); "0xff" + "nonsense"
        // reads as 0xff.
        const std::pair<const char*, std::uint32_t> colours[] = {
            {"FF0000", 0xFF0000u}, {"0x00FF00", 0x00FF00u}, {"0x800000FF", 0x0000FFu}, {"nonsense", 0x0000FFu},
        };
        for (const auto& [colour, rgb] : colours) {
            call("setTextColor", Value(name), Value(colour));
            EXPECT_EQ(text->color() & 0xFFFFFFu, rgb) << colour;
        }
        // Blanks and case do not matter, and an unknown word or a missing value gives "left". The
        // second "right" is there so that the missing value after it has something to change.
        const std::pair<Value, const char*> alignments[] = {
            {Value(" Right "), "right"}, {Value("CENTER"), "center"}, {Value("justify"), "left"},
            {Value("right"), "right"},   {Value(), "left"},
        };
        for (const auto& [alignment, expected] : alignments) {
            call("setTextAlignment", Value(name), alignment);
            EXPECT_EQ(text->alignment(), expected) << alignment.toString();
        }
    }
    // The play state's own score line changed.
    EXPECT_EQ(state->scoreTxt->text(), "changed");
}

TEST_F(LuaTextCallbacksTest, NothingFoundGivesTheNeutralValues) {
    // A tag that exists but belongs to a sprite. With a missing name, a camera and a number, it
    // covers the ways a lookup can end without a text.
    state->modchartSprites->set(Value("sprite"), Value(makeRef<FlxSprite>()));
    for (const char* name : {"nobody", "camHUD", "health", "sprite"}) {
        SCOPED_TRACE(name);
        // The neutral value differs by getter: empty for the string and the font, -1 for the size
        // and 0 for the width.
        EXPECT_EQ(call("getTextString", Value(name)), Value());
        EXPECT_EQ(call("getTextSize", Value(name)), Value(-1));
        EXPECT_EQ(call("getTextFont", Value(name)), Value());
        EXPECT_EQ(call("getTextWidth", Value(name)), Value(0));
        // The setters have nothing to report here; each only has to return without harm to the
        // state.
        for (const char* setter : {"setTextString", "setTextSize", "setTextWidth", "setTextBorder", "setTextColor",
                                   "setTextFont", "setTextItalic", "setTextAlignment", "addLuaText", "removeLuaText"})
            call(setter, Value(name), Value("1"), Value("2"));
    }
    // Called without any name at all.
    EXPECT_EQ(call("getTextSize"), Value(-1));
}

TEST_F(LuaTextCallbacksTest, ShowingAndRemoving) {
    host->call("make", {Value("t"), Value("x"), Value(0), Value(0), Value(0)});
    Ref<ModchartText> text = tagged("t");
    call("addLuaText", Value("t"));
    ASSERT_TRUE(state->contains(text));
    // Kept: off the screen, still tagged, shown again later.
    call("removeLuaText", Value("t"), Value(false));
    EXPECT_FALSE(state->contains(text));
    // The flag falls together with the text leaving the screen, and the add below shows it again.
    EXPECT_FALSE(text->wasAdded);
    EXPECT_FALSE(text->isDestroyed());
    EXPECT_EQ(tagged("t"), text);
    call("addLuaText", Value("t"));
    EXPECT_TRUE(state->contains(text));
    // Without the second argument the text is destroyed and its tag freed.
    call("removeLuaText", Value("t"));
    EXPECT_FALSE(state->contains(text));
    EXPECT_TRUE(text->isDestroyed());
    EXPECT_EQ(tagged("t"), nullptr);
}

TEST_F(LuaTextCallbacksTest, WhileDeadTextsGoToTheOverlayAndLeaveIt) {
    Value overlayValue = GameOverInstance::make();
    auto overlay = overlayValue.asObject<FlxGroupBase>();
    ASSERT_NE(overlay, nullptr);
    GameOverInstance::open(overlayValue);
    state->isDead = true;
    host->call("make", {Value("t"), Value("x"), Value(0), Value(0), Value(0)});
    Ref<ModchartText> text = tagged("t");
    call("addLuaText", Value("t"));
    // Only its presence is checked; where in the overlay the text goes is left open.
    EXPECT_GE(LuaScriptObjects::indexIn(overlay, text), 0);
    EXPECT_FALSE(state->contains(text));
    // Removed from where it was added, whatever is current now.
    state->isDead = false;
    call("removeLuaText", Value("t"));
    // -1 means that the overlay no longer holds it.
    EXPECT_EQ(LuaScriptObjects::indexIn(overlay, text), -1);
    EXPECT_TRUE(text->isDestroyed());
}

TEST_F(LuaTextCallbacksTest, FontsFromTheModFolderThenModsThenAssets) {
    // The process id keeps test processes that run at the same time out of each other's tree.
    fs::path root = fs::temp_directory_path() / ("lua-fonts-" + std::to_string(::getpid()));
    // a.ttf is in two places, so finding the first shows that the current mod's folder comes
    // before the shared mods folder.
    for (const char* file : {"mods/MyMod/fonts/a.ttf", "mods/fonts/a.ttf", "mods/fonts/b.ttf", "assets/fonts/c.ttf",
                             "outside/evil.ttf"}) {
        // An output file stream does not create directories, so they must exist before the file is
        // written.
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << "not a font";
    }
    fs::path previous = fs::current_path();
    // The expected paths are relative, so the tree has to be the working directory. That holds for
    // the whole process, hence the saved path.
    fs::current_path(root);
    Paths::currentModDirectory = "MyMod";
    host->call("make", {Value("t"), Value("x"), Value(0), Value(0), Value(0)});
    // One row for each step of the search. A font found nowhere still gets the assets path,
    // although no file is there.
    const std::pair<const char*, const char*> cases[] = {
        {"a.ttf", "mods/MyMod/fonts/a.ttf"}, {"b.ttf", "mods/fonts/b.ttf"},
        {"c.ttf", "assets/fonts/c.ttf"},     {"missing.ttf", "assets/fonts/missing.ttf"},
    };
    for (const auto& [font, path] : cases) {
        call("setTextFont", Value("t"), Value(font));
        EXPECT_EQ(call("getTextFont", Value("t")), Value(path)) << font;
    }
    // Outside the trees: the name is kept, the file is not used.
    TraceCapture local;
    call("setTextFont", Value("t"), Value("../../outside/evil.ttf"));
    // The name is appended to assets/fonts/ unchanged. Its two steps up lead out of assets, to the
    // outside folder in the root.
    EXPECT_EQ(call("getTextFont", Value("t")), Value("assets/fonts/../../outside/evil.ttf"));
    EXPECT_TRUE(local.contains("Rejected path: "));
    // The file behind it (outside/evil.ttf, which is there) was never tried as a font.
    EXPECT_FALSE(local.contains("font could not be loaded"));
    EXPECT_FALSE(local.contains("font not found"));
    // The working directory is put back before the tree under it is deleted.
    fs::current_path(previous);
    // The current mod folder is static and would still be "MyMod" for the next test.
    Paths::resetForTests();
    fs::remove_all(root);
}

// This fixture never turns luaDebugMode on, so the lines appear without it.
TEST_F(LuaTextCallbacksTest, DebugPrintAlwaysShowsItsValuesJoined) {
    host->call("print5", {Value("score"), Value(10), Value(true)});
    EXPECT_TRUE(shown("score10true"));
    EXPECT_TRUE(trace.contains("score10true"));
    // Missing values add nothing, not even a gap, but false is printed: the five arguments join to
    // "2.5false!".
    host->call("print5", {Value(), Value(2.5), Value(), Value(false), Value("!")});
    EXPECT_TRUE(shown("2.5false!"));
    // Counted because an empty line is hard to tell from no line by its text: a print without
    // arguments must still add exactly one.
    std::size_t lines = state->luaDebugGroup->members.size();
    host->call("printNone", {});
    EXPECT_EQ(state->luaDebugGroup->members.size(), lines + 1);
    EXPECT_TRUE(shown(""));
}

}  // namespace

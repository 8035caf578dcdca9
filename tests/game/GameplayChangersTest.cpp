// The gameplay modifiers overlay on the real content pack and save slot: the
// rows and their value kinds, stepping, holding, the scroll type's hold on the
// scroll speed, RESET, the first frames' guard and BACK's save.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Alphabet.h"
#include "AttachedText.h"
#include "CheckboxThingie.h"
#include "FreeplayState.h"
#include "GameplayChangersSubstate.h"
#include "GameplayOption.h"
#include "MenuFixture.h"
#include "StoryMenuState.h"
#include "core/ValueMap.h"

namespace {

// The map's value under a key.
Value setting(const std::string& key) { return ClientPrefs::gameplaySettings->get(Value(key)); }
// Writes straight into the shared map without going through a row, so a test can plant a value of
// the wrong kind or outside a row's range. The map is global state, so the tests without a fixture
// that write to it put it back with resetToDefaults when they finish.
void setSetting(const std::string& key, const Value& value) { ClientPrefs::gameplaySettings->set(Value(key), value); }

// Reading the type has a side effect: get_type() stores the normalised name back into the row. "
// Integer " is trimmed and lowered, comes back as "int", and row.type then holds "int" too. A name
// it does not recognise, or no name at all, becomes "bool".
TEST(GameplayOption, TypeGetterNormalisesAndWritesBack) {
    struct Case {
        Value stored;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"fl", "float"},          {" Integer ", "int"},  {"STR", "string"},   {"percent", "percent"},
        {"float", "float"},       {"int", "int"},        {"string", "string"}, {Value(), "bool"},
        {"anything", "bool"},     {"", "bool"},          {" FL ", "float"},
        // Kept as stored once its lower-case form is a kind name.
        {"Float", "Float"},
    };
    ClientPrefs::resetToDefaults();
    for (const Case& c : cases) {
        GameplayOption row("Row", "typetest", "bool", false);
        // The type is set on the field after construction, so the constructor's own handling of
        // "bool" plays no part in the result. The null case in the table becomes an empty
        // optional.
        row.type = c.stored.isString() ? std::optional<std::string>(c.stored.asString()) : std::nullopt;
        EXPECT_EQ(row.get_type(), c.expected) << c.stored.toString();
        // Dereferencing an empty optional is undefined, so the test has to stop here if the getter
        // did not fill it in.
        ASSERT_TRUE(row.type.has_value());
        EXPECT_EQ(*row.type, c.expected) << "written back";
    }
    ClientPrefs::resetToDefaults();
}

// The constructor picks its default by the exact spelling of the type, while the getter is more
// lenient. A row made with "fl" therefore counts as a float row, yet keeps the NO_DEFAULT marker
// instead of receiving 0.
TEST(GameplayOption, ConstructorDefaultsByRawTypeAndTheirKinds) {
    struct Case {
        Value type;
        std::vector<std::string> choices;
        Value expectedDefault;
    };
    const std::vector<Case> cases = {
        {"bool", {}, false},
        {"int", {}, 0},
        {"float", {}, 0},
        {"percent", {}, 1},
        {"string", {"first", "second"}, "first"},
        {"string", {}, ""},
        // Not one of the raw names: the marker stays (the getter still says "float").
        {"fl", {}, OptionRow::NO_DEFAULT},
        {" Int", {}, OptionRow::NO_DEFAULT},
    };
    for (const Case& c : cases) {
        ClientPrefs::resetToDefaults();
        // An omitted default and a null one must end the same way. The two rows use different
        // keys, because the first row stores its default under its key and a second row on that
        // key would find a value already there.
        GameplayOption omitted("Row", "fresh", c.type, OptionRow::NO_DEFAULT, c.choices);
        GameplayOption nullDefault("Row", "fresh2", c.type, Value(), c.choices);
        for (const GameplayOption* row : {&omitted, &nullDefault}) {
            // The kind is compared as well as the value, so the check does not depend on how ==
            // treats equal numbers of different kinds.
            EXPECT_EQ(row->defaultValue.kind(), c.expectedDefault.kind()) << c.type.toString();
            EXPECT_TRUE(row->defaultValue == c.expectedDefault) << c.type.toString();
        }
        // The unset key now holds the default.
        EXPECT_TRUE(setting("fresh") == c.expectedDefault) << c.type.toString();
    }

    ClientPrefs::resetToDefaults();
    // A percent row stores a fraction and shows it times 100, so the 0.01 step is one point on
    // screen and the bounds 0 and 1 are 0% and 100%. The float row below gets no bounds at all:
    // both are null.
    GameplayOption percent("Row", "share", "percent");
    EXPECT_EQ(percent.displayFormat, "%v%");
    EXPECT_TRUE(percent.changeValue == Value(0.01));
    EXPECT_TRUE(percent.minValue == Value(0));
    EXPECT_TRUE(percent.maxValue == Value(1));
    EXPECT_DOUBLE_EQ(percent.scrollSpeed, 0.5);
    EXPECT_EQ(percent.decimals, 2);
    GameplayOption plain("Row", "plain", "float");
    EXPECT_EQ(plain.displayFormat, "%v");
    EXPECT_TRUE(plain.changeValue == Value(1));
    EXPECT_TRUE(plain.minValue.isNull() && plain.maxValue.isNull());
    EXPECT_DOUBLE_EQ(plain.scrollSpeed, 50);
    EXPECT_EQ(plain.decimals, 1);
    EXPECT_EQ(plain.name, "Row");

    // A string row starts on the current value's choice, 0 when it is none.
    setSetting("choice", "b");
    // The constructor looks the stored value up among the choices, so the setting has to be
    // written first. "b" is at index 1; "zzz" below is in no position and falls back to 0.
    EXPECT_EQ(GameplayOption("Row", "choice", "string", "a", {"a", "b", "c"}).curOption, 1);
    setSetting("choice", "zzz");
    EXPECT_EQ(GameplayOption("Row", "choice", "string", "a", {"a", "b", "c"}).curOption, 0);
    ClientPrefs::resetToDefaults();
}

// What counts is the kind of the stored value. An int passes in a float row, so 2 is kept, but the
// int 1 is not taken for true in a bool row and gives way to the default false.
TEST(GameplayOption, ValueOfAnotherKindTakesTheDefault) {
    struct Case {
        Value type, stored, defaultValue;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"float", "fast", 1, false}, {"float", true, 1, false}, {"float", 2.5, 1, true}, {"float", 2, 1, true},
        {"bool", 1, false, false},   {"bool", true, false, true}, {"string", 3, "a", false}, {"string", "b", "a", true},
    };
    for (const Case& c : cases) {
        ClientPrefs::resetToDefaults();
        setSetting("odd", c.stored);
        GameplayOption row("Row", "odd", c.type, c.defaultValue, {"a", "b"});
        EXPECT_TRUE(setting("odd") == (c.kept ? c.stored : c.defaultValue)) << c.stored.toString();
        // A kept value also keeps its own kind: the int 2 under a float row is not rewritten as a
        // float.
        EXPECT_EQ(setting("odd").kind(), (c.kept ? c.stored : c.defaultValue).kind());
    }
    ClientPrefs::resetToDefaults();
}

TEST(GameplayOption, NumbersAsTheValueTextsShowThem) {
    struct Case {
        double value;
        const char* text;
    };
    // Binary rounding noise must not reach the screen: 0.1 + 0.2 is 0.30000000000000004 as a
    // double and has to read "0.3". One third is cut to ten decimals, and whole numbers carry no
    // decimal point.
    const std::vector<Case> cases = {
        {0.1 * 100, "10"},   {0.1 + 0.2, "0.3"},   {1.0, "1"},          {-0.5, "-0.5"},      {4.9 + 0.1, "5"},
        {1.0 / 3, "0.3333333333"}, {123456.75, "123456.75"}, {0.0, "0"}, {std::nan(""), "NaN"},
        {INFINITY, "Infinity"}, {-INFINITY, "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(OptionRow::numberText(c.value), c.text) << c.value;
    EXPECT_EQ(OptionRow::valueToText(Value(60)), "60");
    EXPECT_EQ(OptionRow::valueToText(Value(true)), "true");
    EXPECT_EQ(OptionRow::valueToText(Value("Tea Time")), "Tea Time");
}

TEST(GameplayOption, ValueTextFormatAndRounding) {
    ClientPrefs::resetToDefaults();
    // In the format, %v is the current value and %d the default. Only %v is scaled for a percent
    // row, so 0.5 gives "50%" for the one and "0.5" for the other.
    GameplayOption percent("Row", "pc", "percent", 0.5);
    percent.displayFormat = "%v% (default %d)";
    EXPECT_EQ(percent.valueText(), "50% (default 0.5)");
    setSetting("pc", 1);
    EXPECT_EQ(percent.valueText(), "100% (default 0.5)");

    // Rounding: "int" half up; "float" to its decimals; the lower bound first.
    GameplayOption whole("Row", "whole", "int", 0);
    // Half up means towards positive infinity: floor(2.5 + 0.5) is 3 and floor(-2.5 + 0.5) is -2.
    // Rounding halves away from zero would give -3 for the second.
    EXPECT_TRUE(whole.rounded(2.5) == Value(3));
    EXPECT_TRUE(whole.rounded(-2.5) == Value(-2));
    EXPECT_TRUE(whole.rounded(2.5).isInt());
    GameplayOption tenth("Row", "tenth", "float", 0);
    // With one decimal, 0.94 becomes 9.4 tenths and rounds to 9, giving 0.9; 0.95 becomes 9.5
    // tenths and rounds up to 10, giving 1.0.
    EXPECT_DOUBLE_EQ(tenth.rounded(0.94).toFloat(), 0.9);
    EXPECT_DOUBLE_EQ(tenth.rounded(0.95).toFloat(), 1.0);
    tenth.minValue = 2;
    tenth.maxValue = 1;  // crossed bounds: the lower one is tested first
    // 0 is below the lower bound 2 and becomes 2. 5 is not below it, so the upper bound is tried
    // next and gives 1.
    EXPECT_DOUBLE_EQ(tenth.bounded(0), 2);
    EXPECT_DOUBLE_EQ(tenth.bounded(5), 1);

    // A non-finite stored number steps from the default.
    setSetting("tenth", std::nan(""));
    // The crossed bounds from above have to go, or they would clamp the step being tested.
    tenth.minValue = Value();
    tenth.maxValue = Value();
    tenth.changeValue = 0.1;
    double hold = 0;
    // Passing false steps upwards. A sum with NaN stays NaN, so the step starts from the default 0
    // instead, and 0 + 0.1 gives 0.1.
    tenth.stepOnce(false, hold);
    EXPECT_DOUBLE_EQ(setting("tenth").toFloat(), 0.1);
    ClientPrefs::resetToDefaults();
}

// The overlay opened over a plain screen after the title's start-up.
class GameplayChangersTest : public MenuFixture {
public:
    // The sound count is taken after start-up and before the overlay is made, so the difference
    // covers the opening alone. The single frame run here already uses up one of the five guarded
    // frames. Tests that do not call this must set host and overlay themselves, since the helpers
    // below read them.
    Ref<GameplayChangersSubstate> open() {
        host = makeRef<FlxState>();
        // The callback holds its own reference to the state, so it does not reach back into the
        // fixture.
        start(afterStartUp([h = host] { return Ref<FlxState>(h); }));
        scrollBefore = playsOf("scrollMenu").size();
        overlay = makeRef<GameplayChangersSubstate>();
        host->openSubState(overlay);
        step();
        return overlay;
    }
    // Frames until the overlay takes side keys, ACCEPT and RESET.
    void passGuard() { step(5); }
    bool isOpen() const { return host && host->subState == overlay; }

    Ref<GameplayOption> row(const std::string& name) const { return overlay->getOptionByName(name); }
    std::string shown(const std::string& name) const { return row(name)->get_text().toString(); }
    // The selection wraps, so seven DOWN taps, one for each row, reach a row from wherever the
    // selection stands. DOWN is not held back by the first frames' guard. A failed ASSERT ends
    // this helper but not the test that called it.
    void select(const std::string& name) {
        for (int i = 0; i < 7 && overlay->curOption != row(name); ++i) tap(FlxKey::DOWN);
        ASSERT_EQ(overlay->curOption, row(name));
    }
    // Holds a key for the given number of frames, then releases it.
    void hold(int key, int frames) {
        driver->keyDown(key);
        step(frames);
        driver->keyUp(key);
        // This extra frame lets the overlay notice the release, which is when a long hold ends and
        // plays its closing sound.
        step();
    }
    // A running total, so tests take a count before an action and compare the difference.
    std::size_t plays(const std::string& key) const { return playsOf(key).size(); }

    Ref<FlxState> host;
    Ref<GameplayChangersSubstate> overlay;
    std::size_t scrollBefore = 0;
};

// Rows 0 to 3 carry a value text and rows 4 to 6 a check box. The later tests rely on this order
// when they index the groups directly.
TEST_F(GameplayChangersTest, RowsLayoutAndStartValues) {
    ASSERT_TRUE(open());
    EXPECT_EQ(plays("scrollMenu") - scrollBefore, 1u) << "one scroll sound on opening";
    const std::vector<std::string> names = {"Scroll Type",  "Scroll Speed",  "Health Gain Multiplier",
                                            "Health Loss Multiplier", "Instakill on Miss", "Practice Mode", "Botplay"};
    ASSERT_EQ(overlay->optionsArray.size(), names.size());
    ASSERT_EQ(overlay->grpOptions->members.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto& label = overlay->grpOptions->members[i];
        EXPECT_EQ(overlay->optionsArray[i]->name, names[i]);
        EXPECT_EQ(label->text, names[i]);
        EXPECT_TRUE(label->isBold && label->isMenuItem);
        EXPECT_DOUBLE_EQ(label->textSize, 0.8);
        EXPECT_DOUBLE_EQ(label->targetY, static_cast<double>(i));
        // The three check box rows start 80 further right than the value rows.
        EXPECT_DOUBLE_EQ(label->xAdd, i >= 4 ? 200 : 120) << names[i];
        EXPECT_DOUBLE_EQ(label->alpha(), i == 0 ? 1.0 : 0.6) << names[i];
    }
    EXPECT_EQ(overlay->curSelected, 0);
    EXPECT_EQ(overlay->curOption, overlay->optionsArray[0]);
    EXPECT_EQ(overlay->nextAccept, 4) << "one frame has run";

    // Value texts for the four value rows, check boxes for the other three.
    ASSERT_EQ(overlay->grpTexts->members.size(), 4u);
    const std::vector<std::string> texts = {"multiplicative", "1X", "1X", "1X"};
    for (int i = 0; i < 4; ++i) {
        const auto& text = overlay->grpTexts->members[i];
        EXPECT_EQ(text->ID, i);
        EXPECT_EQ(text->text, texts[i]);
        EXPECT_TRUE(text->isBold && text->copyAlpha);
        // The cast gives both sides the same pointer type; what is compared is identity, so each
        // text must follow its own row's label and not one that merely looks the same.
        EXPECT_EQ(text->sprTracker, std::static_pointer_cast<FlxSprite>(overlay->grpOptions->members[i]));
        EXPECT_EQ(overlay->optionsArray[i]->child, text);
    }
    ASSERT_EQ(overlay->checkboxGroup->members.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const auto& box = overlay->checkboxGroup->members[i];
        // A box's ID is its row's index, not its place in the group: members[2] has ID 6 and
        // belongs to Botplay.
        EXPECT_EQ(box->ID, 4 + i);
        EXPECT_FALSE(box->daValue);
        EXPECT_DOUBLE_EQ(box->offsetY, -60);
        EXPECT_TRUE(overlay->optionsArray[4 + i]->child == nullptr);
    }
    // The black screen below the rows.
    auto background = refCast<FlxSprite>(overlay->members[0]);
    ASSERT_TRUE(background);
    EXPECT_DOUBLE_EQ(background->alpha(), 0.6);
    EXPECT_DOUBLE_EQ(background->width, FlxG::width);
    // Members are drawn in order, so the cover has to come before the rows, or it would darken
    // them along with the screen below.
    EXPECT_EQ(overlay->members[1], std::static_pointer_cast<FlxBasic>(overlay->grpOptions));
    EXPECT_EQ(overlay->members[2], std::static_pointer_cast<FlxBasic>(overlay->grpTexts));
    EXPECT_EQ(overlay->members[3], std::static_pointer_cast<FlxBasic>(overlay->checkboxGroup));
}

TEST_F(GameplayChangersTest, MissingOrMistypedModifiersShowTheirDefaults) {
    ClientPrefs::resetToDefaults();
    writeSave(R"({"flashing": true})");
    host = makeRef<FlxState>();
    // The map is altered in the callback that supplies the state. The overlay is made afterwards,
    // so its rows are built from the altered values.
    start(afterStartUp([h = host] {
        // What a script could have left behind.
        ClientPrefs::gameplaySettings->remove(Value("healthgain"));
        setSetting("healthloss", "lots");
        setSetting("botplay", 1);
        return Ref<FlxState>(h);
    }));
    overlay = makeRef<GameplayChangersSubstate>();
    host->openSubState(overlay);
    step();
    EXPECT_TRUE(setting("healthgain") == Value(1));
    EXPECT_TRUE(setting("healthloss") == Value(1));
    // The planted 1 is an int, so it is replaced by the default false and does not tick the box.
    EXPECT_TRUE(setting("botplay") == Value(false));
    EXPECT_EQ(shown("Health Gain Multiplier"), "1X");
    EXPECT_EQ(shown("Health Loss Multiplier"), "1X");
    passGuard();
    select("Health Loss Multiplier");
    // Stepping from the repaired value shows that it is a usable number: 1 + 0.1 gives 1.1, with
    // nothing left of the string.
    tap(FlxKey::RIGHT);
    EXPECT_DOUBLE_EQ(setting("healthloss").toFloat(), 1.1);
}

TEST_F(GameplayChangersTest, ScrollTypeHoldsTheScrollSpeed) {
    writeSave(R"({"flashing": true, "gameplaySettings": {"scrolltype": "constant", "scrollspeed": 2.5}})");
    ASSERT_TRUE(open());
    EXPECT_EQ(shown("Scroll Type"), "constant");
    EXPECT_EQ(shown("Scroll Speed"), "2.5");
    // The upper bound of the speed depends on the scroll type: 6 for constant, 3 for
    // multiplicative.
    EXPECT_TRUE(row("Scroll Speed")->maxValue == Value(6));
    passGuard();

    // Constant: the speed can reach 6 and shows no X.
    select("Scroll Speed");
    // 240 frames are four seconds at 60 frames a second, long enough to run into the bound and
    // show that the value stays there.
    hold(FlxKey::RIGHT, 240);
    EXPECT_DOUBLE_EQ(setting("scrollspeed").toFloat(), 6);
    EXPECT_EQ(shown("Scroll Speed"), "6");
    // 4.5 is allowed under constant but above the multiplicative bound of 3, so the change of type
    // below has something to cut down.
    setSetting("scrollspeed", 4.5);

    // Multiplicative: a faster speed drops to 3, shown with its X.
    tap(FlxKey::UP);
    // Counted after the UP tap, so the difference holds just what the RIGHT tap plays.
    std::size_t before = plays("scrollMenu");
    tap(FlxKey::RIGHT);
    EXPECT_EQ(plays("scrollMenu") - before, 1u);
    EXPECT_TRUE(setting("scrolltype") == Value("multiplicative"));
    EXPECT_EQ(row("Scroll Type")->curOption, 0);
    EXPECT_DOUBLE_EQ(setting("scrollspeed").toFloat(), 3);
    EXPECT_EQ(shown("Scroll Speed"), "3X");
    EXPECT_TRUE(row("Scroll Speed")->maxValue == Value(3));

    // The choices wrap both ways, one per press even when held.
    tap(FlxKey::LEFT);
    EXPECT_TRUE(setting("scrolltype") == Value("constant"));
    // With two choices, a second step would bring constant back. Ending on multiplicative after a
    // full second of holding shows that the key does not repeat here.
    hold(FlxKey::LEFT, 60);
    EXPECT_TRUE(setting("scrolltype") == Value("multiplicative"));
    EXPECT_EQ(shown("Scroll Type"), "multiplicative");
}

TEST_F(GameplayChangersTest, HealthGainBoundsAndHold) {
    ASSERT_TRUE(open());
    passGuard();
    select("Health Gain Multiplier");
    setSetting("healthgain", 0);
    // 0 - 0.1 would go below the lower bound, so the value stays at 0. The RIGHT taps below test
    // the other end, where 5 is the limit.
    tap(FlxKey::LEFT);
    EXPECT_DOUBLE_EQ(setting("healthgain").toFloat(), 0);
    EXPECT_EQ(shown("Health Gain Multiplier"), "0X");

    setSetting("healthgain", 4.9);
    tap(FlxKey::RIGHT);
    EXPECT_DOUBLE_EQ(setting("healthgain").toFloat(), 5);
    EXPECT_EQ(shown("Health Gain Multiplier"), "5X");
    tap(FlxKey::RIGHT);
    EXPECT_DOUBLE_EQ(setting("healthgain").toFloat(), 5);

    // A press steps once; nothing more until the hold passes half a second,
    // then it runs at 2.5 per second; the release after it sounds once.
    setSetting("healthgain", 1.0);
    // The key is driven by hand instead of through hold(), because the values are checked while it
    // is still down.
    driver->keyDown(FlxKey::RIGHT);
    step();
    EXPECT_DOUBLE_EQ(setting("healthgain").toFloat(), 1.1);
    // Together with the frame of the press this makes 30 frames, which is half a second and not
    // yet past it.
    step(29);
    EXPECT_DOUBLE_EQ(setting("healthgain").toFloat(), 1.1) << "still within half a second";
    // The running value adds 2.5 / 60, about 0.042, per frame and must stay unrounded. Rounded to
    // one decimal each frame, 1.142 would fall back to 1.1 and the hold would never move. The
    // expected end is about 3.58, and the tolerance of 0.03 covers the half frame of doubt, which
    // is about 0.021.
    step(60);
    // 59 or 60 frames of running, by where the half second falls.
    EXPECT_NEAR(overlay->holdValue, 1.1 + 2.5 * 59.5 / 60.0, 0.03);
    // The setting is the running value to one decimal.
    EXPECT_DOUBLE_EQ(setting("healthgain").toFloat(), std::floor(overlay->holdValue * 10 + 0.5) / 10);
    std::size_t before = plays("scrollMenu");
    driver->keyUp(FlxKey::RIGHT);
    step();
    EXPECT_EQ(plays("scrollMenu") - before, 1u);
    EXPECT_DOUBLE_EQ(overlay->holdTime, 0);
    // A short press and release plays only the press's sound.
    before = plays("scrollMenu");
    tap(FlxKey::LEFT);
    EXPECT_EQ(plays("scrollMenu") - before, 1u);
}

// The hold's time and running value belong to the row on which they were built up. Moving to
// another row with the side key still down must start both afresh, or the new row would take over
// the old one's number.
TEST_F(GameplayChangersTest, ChangingRowsDuringAHoldKeepsEachRowsValue) {
    ASSERT_TRUE(open());
    passGuard();
    select("Health Gain Multiplier");
    setSetting("healthloss", 0.7);
    driver->keyDown(FlxKey::RIGHT);
    // One step to 1.1, then about 30 frames of running after the half second, which lands well
    // above 1.5.
    step(60);
    const double gain = setting("healthgain").toFloat();
    EXPECT_GT(gain, 1.5);
    // RIGHT stays down while DOWN is pressed, so the next row sees a key already held and not a
    // new press. That is why it does not even take a single step.
    driver->keyDown(FlxKey::DOWN);
    step();
    driver->keyUp(FlxKey::DOWN);
    step(10);
    EXPECT_EQ(overlay->curOption, row("Health Loss Multiplier"));
    EXPECT_DOUBLE_EQ(setting("healthgain").toFloat(), gain);
    EXPECT_NEAR(setting("healthloss").toFloat(), 0.7, 1e-9) << "the new row does not jump to the old row's value";
    // About 51 frames have now passed on this row, some 21 of them beyond the half second. At 2.5
    // per second that adds roughly 0.9, between the two limits checked below.
    step(40);
    EXPECT_GT(setting("healthloss").toFloat(), 0.7) << "past half a second it runs from its own value";
    EXPECT_LT(setting("healthloss").toFloat(), 0.7 + 2.5 * 0.5);
    driver->keyUp(FlxKey::RIGHT);
    step();
}

TEST_F(GameplayChangersTest, ResetRestoresEveryRow) {
    writeSave(R"({"flashing": true, "gameplaySettings": {"scrolltype": "constant", "scrollspeed": 5,
        "healthgain": 0.2, "healthloss": 4, "instakill": true, "practice": true, "botplay": true}})");
    ASSERT_TRUE(open());
    // The boxes must start ticked, or finding them clear after RESET would prove nothing.
    for (const auto& box : overlay->checkboxGroup->members) EXPECT_TRUE(box->daValue);
    passGuard();
    int changes = 0;
    // This replaces the callback of each row, so the check of the speed's bound further down
    // cannot be met by a callback set earlier. The save gives all seven rows a value other than
    // their default, hence seven changes.
    for (const auto& option : overlay->optionsArray) option->onChange = [&changes] { ++changes; };
    std::size_t before = plays("cancelMenu");
    tap(FlxKey::R);
    EXPECT_EQ(plays("cancelMenu") - before, 1u);
    EXPECT_EQ(changes, 7);
    EXPECT_TRUE(setting("scrolltype") == Value("multiplicative"));
    EXPECT_EQ(row("Scroll Type")->curOption, 0);
    for (const char* key : {"scrollspeed", "healthgain", "healthloss"}) EXPECT_TRUE(setting(key) == Value(1)) << key;
    for (const char* name : {"Scroll Speed", "Health Gain Multiplier", "Health Loss Multiplier"})
        EXPECT_EQ(shown(name), "1X") << name;
    EXPECT_EQ(shown("Scroll Type"), "multiplicative");
    EXPECT_TRUE(row("Scroll Speed")->maxValue == Value(3));
    for (const char* key : {"instakill", "practice", "botplay"}) EXPECT_TRUE(setting(key) == Value(false)) << key;
    for (const auto& box : overlay->checkboxGroup->members) EXPECT_FALSE(box->daValue);
    EXPECT_TRUE(isOpen());
}

// Keys are pressed and released by hand so that each takes exactly one frame. With the frame run
// by open(), the four presses fill the guarded five.
TEST_F(GameplayChangersTest, FirstFiveFramesIgnoreAcceptSidesAndReset) {
    ASSERT_TRUE(open());
    // Frames 2 to 5: UP and DOWN act, the others do nothing.
    driver->keyDown(FlxKey::UP);
    step();
    driver->keyUp(FlxKey::UP);
    // UP from the first row wraps to the last, a check box row, where ACCEPT would flip a value if
    // the guard let it through.
    EXPECT_EQ(overlay->curOption, row("Botplay"));
    driver->keyDown(FlxKey::ENTER);
    step();
    driver->keyUp(FlxKey::ENTER);
    EXPECT_TRUE(setting("botplay") == Value(false));
    // DOWN wraps back to the first row, where a RIGHT that got through would show as a changed
    // scroll type.
    driver->keyDown(FlxKey::DOWN);
    step();
    driver->keyUp(FlxKey::DOWN);
    driver->keyDown(FlxKey::RIGHT);
    step();
    driver->keyUp(FlxKey::RIGHT);
    EXPECT_EQ(overlay->curOption, row("Scroll Type"));
    EXPECT_TRUE(setting("scrolltype") == Value("multiplicative"));
    EXPECT_EQ(overlay->nextAccept, 0);
    // Gives RESET something to restore, since the modifier already stood at its default of 1.
    setSetting("healthgain", 2);
    // From the sixth frame on they act.
    tap(FlxKey::RIGHT);
    EXPECT_TRUE(setting("scrolltype") == Value("constant"));
    tap(FlxKey::R);
    EXPECT_TRUE(setting("healthgain") == Value(1));
    tap(FlxKey::UP);
    tap(FlxKey::ENTER);
    EXPECT_TRUE(setting("botplay") == Value(true));
    EXPECT_TRUE(overlay->checkboxGroup->members[2]->daValue);
    // SPACE works as ACCEPT just as ENTER does, and a second press unticks the box.
    tap(FlxKey::SPACE);
    EXPECT_TRUE(setting("botplay") == Value(false));
}

// The guard does not cover BACK: the key is pressed while nextAccept is still 4, and the overlay
// closes all the same. Leaving writes the whole set of modifiers, defaults included, into a slot
// that had none.
TEST_F(GameplayChangersTest, BackActsAtOnceAndSavesEvenWithNoChange) {
    ASSERT_TRUE(open());
    EXPECT_TRUE(readSave().get("gameplaySettings").isNull()) << "nothing saved yet";
    std::size_t before = plays("cancelMenu");
    tap(FlxKey::ESCAPE);
    EXPECT_EQ(plays("cancelMenu") - before, 1u);
    step();
    EXPECT_FALSE(isOpen());
    Value saved = readSave().get("gameplaySettings");
    ASSERT_FALSE(saved.isNull());
    EXPECT_TRUE(saved.get("scrolltype") == Value("multiplicative"));
    EXPECT_TRUE(saved.get("botplay") == Value(false));
}

TEST_F(GameplayChangersTest, ChangesReachTheSaveAndComeBackAfterARestart) {
    ASSERT_TRUE(open());
    passGuard();
    tap(FlxKey::RIGHT);  // constant
    tap(FlxKey::DOWN);
    // Two and a half seconds of holding take the speed past 3. That is possible only because the
    // type was switched to constant first.
    hold(FlxKey::RIGHT, 150);
    const double speed = setting("scrollspeed").toFloat();
    EXPECT_GT(speed, 3);
    select("Botplay");
    tap(FlxKey::ENTER);
    tap(FlxKey::ESCAPE);
    step();
    // Ending the run before the new one starts means the values checked below belong to a second
    // start-up, not to the overlay that set them.
    stop();

    // A new run: the title's start-up reads the slot back.
    host = makeRef<FlxState>();
    start(afterStartUp([h = host] { return Ref<FlxState>(h); }));
    EXPECT_TRUE(setting("scrolltype") == Value("constant"));
    EXPECT_DOUBLE_EQ(setting("scrollspeed").toFloat(), speed);
    EXPECT_TRUE(setting("botplay") == Value(true));
    overlay = makeRef<GameplayChangersSubstate>();
    host->openSubState(overlay);
    step();
    EXPECT_EQ(shown("Scroll Speed"), OptionRow::numberText(speed));
    EXPECT_TRUE(overlay->checkboxGroup->members[2]->daValue);
}

}  // namespace

// CONTROL over the real song list and story menu opens the overlay; what it
// changes is saved when it is left and the screen below takes keys again.
class ModifiersFromMenusTest : public GameplayChangersTest {};

TEST_F(ModifiersFromMenusTest, ControlOverTheSongListAndTheStoryMenu) {
    // The table holds functions and not finished screens, because each screen has to be built
    // within its own run, after start-up.
    const std::vector<std::pair<std::string, std::function<Ref<FlxState>()>>> screens = {
        {"song list", [] { return Ref<FlxState>(makeRef<FreeplayState>()); }},
        {"story menu", [] { return Ref<FlxState>(makeRef<StoryMenuState>()); }},
    };
    for (const auto& [name, make] : screens) {
        stop();
        writeAnsweredSave();
        start(afterStartUp(make));
        Ref<MusicBeatState> screen = current<MusicBeatState>();
        ASSERT_TRUE(screen) << name;
        // The transition has to be over before CONTROL is pressed; the limit of 120 frames keeps a
        // stuck wipe from hanging the test.
        ASSERT_TRUE(stepUntil([] { return !wipeOpen(); }, 120)) << name;
        tap(FlxKey::CONTROL);
        overlay = refCast<GameplayChangersSubstate>(screen->subState);
        ASSERT_TRUE(overlay) << name << ": CONTROL opens the overlay";
        // With persistentUpdate off, the screen below stops updating, so keys meant for the
        // overlay do not also move its selection. It has to be on again after closing, which is
        // checked below.
        EXPECT_FALSE(screen->persistentUpdate);
        host = screen;
        passGuard();
        tap(FlxKey::RIGHT);  // constant
        tap(FlxKey::DOWN);
        hold(FlxKey::RIGHT, 150);
        select("Botplay");
        tap(FlxKey::ENTER);
        tap(FlxKey::ESCAPE);
        step();
        EXPECT_EQ(screen->subState, nullptr) << name;
        EXPECT_TRUE(screen->persistentUpdate) << name;
        Value saved = readSave().get("gameplaySettings");
        EXPECT_TRUE(saved.get("scrolltype") == Value("constant")) << name;
        EXPECT_GT(saved.get("scrollspeed").toFloat(), 3) << name;
        EXPECT_TRUE(saved.get("botplay") == Value(true)) << name;
        // The map is global and would outlast this pass. The first RIGHT counts on starting from
        // multiplicative; from constant it would switch the type the other way.
        ClientPrefs::resetToDefaults();
    }
}

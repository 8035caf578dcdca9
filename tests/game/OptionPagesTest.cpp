// The three settings pages over ClientPrefs and the real save slot: every
// row names a settings field, stepping and holding by kind, choice wrap,
// RESET with its change handlers, the preview character, the frame rate,
// the frame-rate overlay and the pause song's preview.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <functional>
#include <string>
#include <vector>

#include "DiscordClient.h"
#include "FakePresenceService.h"
#include "PresenceFolder.h"
#include "Alphabet.h"
#include "AttachedText.h"
#include "Character.h"
#include "CheckboxThingie.h"
#include "FPS.h"
#include "LoadingState.h"
#include "Main.h"
#include "MenuFixture.h"
#include "core/ClassInfo.h"
#include "flixel/FlxSprite.h"
#include "flixel/text/FlxText.h"
#include "options/GameplaySettingsSubState.h"
#include "options/GraphicsSettingsSubState.h"
#include "options/Option.h"
#include "options/VisualsUISubState.h"

namespace {

using PageFactory = std::function<Ref<BaseOptionsMenu>()>;

// Drives a settings page through its base class: open() keeps the page in the fixture, and row(),
// select() and shown() then find its rows by name. Tests that loop over several pages fill host
// and page themselves after a stop().
class OptionPagesTest : public MenuFixture {
public:
    void TearDown() override {
        // The counter is held by a static of Main, so one made by a test would otherwise live on
        // into the next.
        Main::fpsVar = nullptr;
        MenuFixture::TearDown();
    }

    // A page over a plain screen, the shared level current as the options
    // menu leaves it, the menu music playing.
    template <class Page>
    Ref<Page> open() {
        // Starts the program on every call, so a test that opens several pages has to call stop()
        // in between.
        host = makeRef<FlxState>();
        start(afterStartUp([h = host] {
            FlxG::sound->playMusic(Paths::music("freakyMenu"), 1);
            return LoadingState::getNextState(h, false);
        }));
        // Counted after start-up but before the page exists, so the difference later holds just
        // the sounds the page made.
        scrollBefore = playsOf("scrollMenu").size();
        auto page = makeRef<Page>();
        // The base reference serves the fixture's helpers; the caller gets the concrete type back
        // for the page's own fields.
        this->page = page;
        host->openSubState(page);
        step();
        return page;
    }
    // Pages ignore ACCEPT, LEFT, RIGHT and RESET in their first frames. Call this before sending
    // one of those keys; UP and DOWN need no wait.
    void passGuard() { step(5); }
    // Null for an unknown name. shown() uses the result unchecked, so it may be given only names
    // the page has.
    Ref<Option> row(const std::string& name) const {
        for (const auto& option : page->optionsArray)
            if (option->name == name) return option;
        return nullptr;
    }
    void select(const std::string& name) {
        // The row count limits the taps to one round through the list. With an unknown name the
        // loop still ends, and the check below fails because curOption is not null.
        for (std::size_t i = 0; i < page->optionsArray.size() && page->curOption != row(name); ++i) tap(FlxKey::DOWN);
        ASSERT_EQ(page->curOption, row(name)) << name;
    }
    std::string shown(const std::string& name) const { return row(name)->get_text().toString(); }
    // False as well when no music is loaded.
    bool musicIs(const std::string& key) const {
        return FlxG::sound->music && FlxG::sound->music->sound() == Paths::music(key);
    }

    Ref<FlxState> host;
    Ref<BaseOptionsMenu> page;
    // Number of scrollMenu plays before the page was made.
    std::size_t scrollBefore = 0;
};

// A row is tied to its setting only by a field name held as text, so a misspelt name would build
// without complaint. Each page is opened in a fresh program, every row is moved off its default,
// and one RESET has to bring them all back.
TEST_F(OptionPagesTest, EveryRowNamesASettingAndResetGivesItsDefault) {
    // Factories instead of finished pages, so that each page is built after its own start().
    const std::vector<std::pair<std::string, PageFactory>> pages = {
        {"Graphics", [] { return Ref<BaseOptionsMenu>(makeRef<GraphicsSettingsSubState>()); }},
        {"Visuals and UI", [] { return Ref<BaseOptionsMenu>(makeRef<VisualsUISubState>()); }},
        {"Gameplay Settings", [] { return Ref<BaseOptionsMenu>(makeRef<GameplaySettingsSubState>()); }},
    };
    const ClassInfo& prefs = ClientPrefs::classInfo();
    for (const auto& [title, make] : pages) {
        // Ends the previous page's program before the next one is started.
        stop();
        host = makeRef<FlxState>();
        start(afterStartUp([h = host] { return LoadingState::getNextState(h, false); }));
        page = make();
        host->openSubState(page);
        step();
        ASSERT_EQ(*page->title, title);
        ASSERT_FALSE(page->optionsArray.empty());
        for (const auto& option : page->optionsArray) {
            ASSERT_TRUE(option->variable) << option->name;
            // Looks the name up among the static fields ClientPrefs declares.
            EXPECT_TRUE(prefs.findStaticField(*option->variable)) << title << ": " << *option->variable;
            // Away from the default, then RESET.
            const std::string kind = option->get_type();
            // A check box takes the opposite of its default, a choice row its last choice, and a
            // number its minimum, or 3 if the row has no maximum.
            if (kind == "bool") option->setValue(!(option->defaultValue == Value(true)));
            else if (kind == "string") option->setValue(option->options.back());
            else option->setValue(option->maxValue.isNull() ? Value(3) : option->minValue);
        }
        passGuard();
        tap(FlxKey::R);
        for (const auto& option : page->optionsArray)
            EXPECT_TRUE(option->getValue() == option->defaultValue)
                << title << ": " << option->name << " holds " << option->getValue().toString();
        // Only bool rows own a box, so a box's place in its group is not its row's number; box->ID
        // holds the index into optionsArray.
        for (const auto& box : page->checkboxGroup->members)
            EXPECT_EQ(box->daValue, page->optionsArray[box->ID]->defaultValue == Value(true));
    }
}

TEST_F(OptionPagesTest, LayoutTextsAndTheOpeningSound) {
    auto gameplay = open<GameplaySettingsSubState>();
    // Exactly one: opening must neither be silent nor play the sound twice.
    EXPECT_EQ(playsOf("scrollMenu").size() - scrollBefore, 1u);
    EXPECT_EQ(*gameplay->rpcTitle, "Gameplay Settings Menu");
    // Labels: plain menu items; value rows 80 to the left with xAdd 120.
    for (std::size_t i = 0; i < gameplay->optionsArray.size(); ++i) {
        const auto& label = gameplay->grpOptions->members[i];
        const bool isBox = gameplay->optionsArray[i]->get_type() == "bool";
        EXPECT_FALSE(label->isBold);
        EXPECT_TRUE(label->isMenuItem);
        EXPECT_DOUBLE_EQ(label->xAdd, isBox ? 200 : 120) << i;
    }
    EXPECT_EQ(shown("Hitsound Volume"), "0%");
    EXPECT_EQ(shown("Rating Offset"), "0ms");
    EXPECT_EQ(shown("Bad Hit Window"), "135ms");
    EXPECT_EQ(shown("Safe Frames"), "10");
    EXPECT_EQ(gameplay->checkboxGroup->members.size(), 5u);
    // A value text follows its label's alpha, so both dim together when the row is not selected.
    for (const auto& text : gameplay->grpTexts->members) EXPECT_TRUE(text->copyAlpha);

    // The description of the selected row, centred and 270 below the middle,
    // with the box 10 around it.
    const auto& desc = gameplay->descText;
    EXPECT_EQ(desc->text(), "Check this if you want to play with\na controller instead of using your Keyboard.");
    EXPECT_DOUBLE_EQ(desc->y, (FlxG::height - desc->getHeight()) / 2 + 270);
    EXPECT_DOUBLE_EQ(desc->borderSize(), 2.4);
    EXPECT_DOUBLE_EQ(gameplay->descBox->x, desc->x - 10);
    EXPECT_DOUBLE_EQ(gameplay->descBox->y, desc->y - 10);
    // The box is made in whole pixels: a text 700.5 wide gives 720.5, cut to 720. The height gets
    // 25 instead of 20.
    EXPECT_DOUBLE_EQ(gameplay->descBox->width, static_cast<int>(desc->getWidth() + 20));
    EXPECT_DOUBLE_EQ(gameplay->descBox->height, static_cast<int>(desc->getHeight() + 25));
    // Draw order: background, rows, texts, boxes, description box, title, description.
    auto background = refCast<FlxSprite>(gameplay->members[0]);
    ASSERT_TRUE(background);
    EXPECT_EQ(background->graphic, Paths::image("menuOption"));
    EXPECT_EQ(background->color(), 0xFFEA71FDu);
    // Background, three groups, then this box make it member 4. The graphics page puts its preview
    // character at 1, which moves everything after it up by one.
    EXPECT_EQ(gameplay->members[4], std::static_pointer_cast<FlxBasic>(gameplay->descBox));
    auto title = refCast<Alphabet>(gameplay->members[5]);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text, "Gameplay Settings");
    EXPECT_DOUBLE_EQ(title->alpha(), 0.4);
    EXPECT_EQ(gameplay->members[6], std::static_pointer_cast<FlxBasic>(gameplay->descText));
}

TEST_F(OptionPagesTest, EachPageSendsItsOwnPresence) {
    PresenceFolder presence;
    FakePresenceService service(presence.path());
    // The service has to listen before the client is initialized in the loop below.
    service.start();
    struct Case {
        // Takes the fixture as an argument because open() is one of its members and each page
        // needs its own template type.
        std::function<Ref<BaseOptionsMenu>(OptionPagesTest&)> open;
        const char* details;
    };
    const std::vector<Case> cases = {
        {[](OptionPagesTest& t) { return Ref<BaseOptionsMenu>(t.open<GameplaySettingsSubState>()); },
         "Gameplay Settings Menu"},
        {[](OptionPagesTest& t) { return Ref<BaseOptionsMenu>(t.open<GraphicsSettingsSubState>()); },
         "Graphics Settings Menu"},
        {[](OptionPagesTest& t) { return Ref<BaseOptionsMenu>(t.open<VisualsUISubState>()); },
         "Visuals & UI Settings Menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.details);
        // The service keeps the frames of earlier rounds, so the wait is for one more than are
        // already there.
        const std::size_t before = service.count(1);
        DiscordClient::initialize();
        // A presence sent before the client is ready is dropped: wait for its first one.
        ASSERT_TRUE(service.waitForFrames(1, before + 1, std::chrono::seconds(15)));
        c.open(*this);
        // With the key and the closing quote included, the whole details text must match, not just
        // its beginning.
        const std::string wanted = std::string(R"("details":")") + c.details + "\"";
        bool seen = false;
        // 750 tries of 20 ms give the message up to 15 seconds; the loop ends as soon as it is
        // found.
        for (int tries = 0; tries < 750 && !seen; ++tries) {
            for (const ReceivedFrame& frame : service.frames())
                if (frame.opcode == 1 && frame.payload.find(wanted) != std::string::npos) seen = true;
            if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(seen);
        // The next open() starts the program anew.
        stop();
    }
}

// One press makes one step, nothing more happens until half a second has passed, and then the
// value runs at the row's own speed up to its bound. Each case starts low enough that the first
// second cannot reach the bound.
TEST_F(OptionPagesTest, SteppingAndHoldingByKind) {
    struct Case {
        std::function<Ref<BaseOptionsMenu>()> make;
        std::string row;
        Value start;
        double perSecond;  // the run after half a second
        double stopsAt;
        std::string shownAtStart;
    };
    const std::vector<Case> cases = {
        {[] { return Ref<BaseOptionsMenu>(makeRef<GraphicsSettingsSubState>()); }, "Framerate", 60, 50, 240, "60 FPS"},
        {[] { return Ref<BaseOptionsMenu>(makeRef<GameplaySettingsSubState>()); }, "Bad Hit Window", 15, 60, 135,
         "15ms"},
        {[] { return Ref<BaseOptionsMenu>(makeRef<GameplaySettingsSubState>()); }, "Safe Frames", 2.0, 5, 10, "2"},
        {[] { return Ref<BaseOptionsMenu>(makeRef<GameplaySettingsSubState>()); }, "Rating Offset", -30, 20, 30,
         "-30ms"},
    };
    for (const Case& c : cases) {
        stop();
        host = makeRef<FlxState>();
        start(afterStartUp([h = host] { return LoadingState::getNextState(h, false); }));
        page = c.make();
        host->openSubState(page);
        step();
        passGuard();
        select(c.row);
        Ref<Option> option = row(c.row);
        option->setValue(c.start);
        // The value was set from code, not by a key, so the text is refreshed by hand.
        page->updateTextFrom(option);
        EXPECT_EQ(shown(c.row), c.shownAtStart);
        // Read from the row, so the checks follow its own step size.
        const double step1 = option->changeValue.toFloat();
        driver->keyDown(FlxKey::RIGHT);
        // Frame 1 of the hold: the press itself counts as one step.
        step();
        EXPECT_NEAR(option->getValue().toFloat(), c.start.toFloat() + step1, 1e-9) << c.row;
        // 29 frames held by now, one short of half a second, so the value must not have moved
        // again.
        step(28);
        EXPECT_NEAR(option->getValue().toFloat(), c.start.toFloat() + step1, 1e-9) << c.row << " within 0.5 s";
        // 60 frames held in all, half of them running.
        step(31);
        // 29 or 30 frames of running, by where the half second falls; then rounded.
        const double expected = c.start.toFloat() + step1 + c.perSecond * 29.5 / 60;
        // For the frame rate: 60 + 1 + 50 * 29.5 / 60 is about 85.6, give or take one frame's run
        // of 0.83 plus 0.5 for rounding.
        EXPECT_NEAR(option->getValue().toFloat(), expected, c.perSecond / 60 + 0.5) << c.row;
        if (option->get_type() == "float") {
            // A value with one decimal becomes whole when multiplied by ten; the small tolerance
            // covers binary fractions such as 3.3.
            const double tenths = option->getValue().toFloat() * 10;
            EXPECT_NEAR(tenths, std::round(tenths), 1e-9) << "kept to one decimal";
        } else {
            // The run adds fractions each frame, but whole-number settings must still be stored as
            // integers.
            EXPECT_TRUE(option->getValue().isInt()) << c.row;
        }
        // Ten more seconds are plenty: the longest way left, the frame rate from about 86 to 240
        // at 50 a second, takes some three.
        step(60 * 10);
        EXPECT_DOUBLE_EQ(option->getValue().toFloat(), c.stopsAt) << c.row;
        driver->keyUp(FlxKey::RIGHT);
        step();
    }
    // The frame rate reached the engine at every change.
    EXPECT_EQ(FlxG::updateFramerate(), ClientPrefs::framerate);
}

TEST_F(OptionPagesTest, PercentRowsAndChoiceWrap) {
    open<VisualsUISubState>();
    passGuard();
    select("Health Bar Transparency");
    Ref<Option> alpha = row("Health Bar Transparency");
    EXPECT_EQ(shown("Health Bar Transparency"), "100%");
    // Written straight to the setting, which shows that the row reads the field itself and keeps
    // no copy of its own.
    ClientPrefs::healthBarAlpha = 0.5;
    page->updateTextFrom(alpha);
    EXPECT_EQ(shown("Health Bar Transparency"), "50%");
    ClientPrefs::healthBarAlpha = 0.9;
    tap(FlxKey::RIGHT);
    EXPECT_EQ(ClientPrefs::healthBarAlpha, 1.0) << "0.9 + 0.1 is rounded to exactly 1";
    EXPECT_EQ(shown("Health Bar Transparency"), "100%");
    tap(FlxKey::RIGHT);
    // Numbers stop at their bound, unlike the choice rows below, which wrap.
    EXPECT_EQ(ClientPrefs::healthBarAlpha, 1.0);
    tap(FlxKey::LEFT);
    EXPECT_EQ(shown("Health Bar Transparency"), "90%");
    // "%d" shows the row's default value.
    alpha->displayFormat = "%v% (default %d)";
    page->updateTextFrom(alpha);
    // Only %v is turned into a percentage, 0.9 to 90; %d prints the default as it is stored, 1.
    EXPECT_EQ(shown("Health Bar Transparency"), "90% (default 1)");

    select("Time Bar:");
    Ref<Option> timeBar = row("Time Bar:");
    // Starts on the first choice, so a single LEFT is enough to reach the wrap.
    EXPECT_EQ(timeBar->curOption, 0);
    tap(FlxKey::LEFT);
    EXPECT_EQ(ClientPrefs::timeBarType, "Disabled") << "the first choice wraps to the last";
    tap(FlxKey::RIGHT);
    EXPECT_EQ(ClientPrefs::timeBarType, "Time Left") << "the last choice wraps to the first";
    EXPECT_EQ(shown("Time Bar:"), "Time Left");
}

// Keys are pressed for exactly one step each so the frames can be counted: open() takes the first,
// ENTER the second, DOWN the third and R the fourth, all within the guard.
TEST_F(OptionPagesTest, FirstFiveFramesIgnoreAcceptSidesAndReset) {
    open<GameplaySettingsSubState>();
    driver->keyDown(FlxKey::ENTER);
    step();
    driver->keyUp(FlxKey::ENTER);
    EXPECT_FALSE(ClientPrefs::controllerMode);
    driver->keyDown(FlxKey::DOWN);
    step();
    driver->keyUp(FlxKey::DOWN);
    EXPECT_EQ(page->curOption, row("Downscroll")) << "DOWN acts at once";
    // Ghost tapping defaults to true, so it would turn true again if RESET got through.
    ClientPrefs::ghostTapping = false;
    driver->keyDown(FlxKey::R);
    step();
    driver->keyUp(FlxKey::R);
    EXPECT_FALSE(ClientPrefs::ghostTapping);
    // Frames five and six; from here on ACCEPT and RESET count.
    step(2);
    tap(FlxKey::ENTER);
    EXPECT_TRUE(ClientPrefs::downScroll);
    // Box 1 belongs to Downscroll, the second row. The box has to change along with the setting.
    EXPECT_TRUE(page->checkboxGroup->members[1]->daValue);
    tap(FlxKey::R);
    EXPECT_TRUE(ClientPrefs::ghostTapping);
    EXPECT_FALSE(ClientPrefs::downScroll);
}

// Every setting checked here is first moved off its default, so the values found afterwards can
// only come from RESET.
TEST_F(OptionPagesTest, GameplayResetRestoresWindowsAndBoxes) {
    open<GameplaySettingsSubState>();
    ClientPrefs::ratingOffset = 12;
    ClientPrefs::sickWindow = 20;
    ClientPrefs::goodWindow = 30;
    ClientPrefs::badWindow = 40;
    ClientPrefs::safeFrames = 3.3;
    ClientPrefs::controllerMode = ClientPrefs::downScroll = ClientPrefs::middleScroll = ClientPrefs::noReset = true;
    ClientPrefs::ghostTapping = false;
    // The settings were written behind the page's back. This brings the boxes in line with them,
    // so that RESET has wrong boxes to correct.
    page->reloadCheckboxes();
    passGuard();
    const std::size_t before = playsOf("cancelMenu").size();
    tap(FlxKey::R);
    // One sound for the whole reset, not one for each row.
    EXPECT_EQ(playsOf("cancelMenu").size() - before, 1u);
    EXPECT_EQ(ClientPrefs::ratingOffset, 0);
    EXPECT_EQ(ClientPrefs::sickWindow, 45);
    EXPECT_EQ(ClientPrefs::goodWindow, 90);
    EXPECT_EQ(ClientPrefs::badWindow, 135);
    EXPECT_DOUBLE_EQ(ClientPrefs::safeFrames, 10);
    EXPECT_EQ(shown("Sick! Hit Window"), "45ms");
    // In row order; the single true is ghost tapping, the only box that is on by default.
    const std::vector<bool> boxes = {false, false, false, true, false};
    ASSERT_EQ(page->checkboxGroup->members.size(), boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(page->checkboxGroup->members[i]->daValue, boxes[i]) << i;
}

// Change handlers act at once: one shows or hides the counter, the other plays the chosen pause
// song. RESET has to run them too, or the settings would be back while the screen and the music
// still showed the old choice.
TEST_F(OptionPagesTest, VisualsHandlersCounterAndPauseSong) {
    // Set before the page opens, as the handler works on this static; TearDown clears it.
    Main::fpsVar = makeRef<FPS>();
    Main::fpsVar->visible = true;
    auto visuals = open<VisualsUISubState>();
    // Opening the page must not count as a change of song, because leaving restarts the menu music
    // only after one.
    EXPECT_FALSE(visuals->changedMusic);
    passGuard();
    select("FPS Counter");
    tap(FlxKey::ENTER);
    EXPECT_FALSE(ClientPrefs::showFPS);
    EXPECT_FALSE(Main::fpsVar->visible) << "hidden at once";

    select("Pause Screen Song:");
    tap(FlxKey::RIGHT);  // "Tea Time" -> "None": silent, still playing
    EXPECT_EQ(ClientPrefs::pauseMusic, "None");
    // "None" loads no other song: the menu music stays and is turned down to 0.
    ASSERT_TRUE(musicIs("freakyMenu"));
    EXPECT_DOUBLE_EQ(FlxG::sound->music->volume(), 0);
    EXPECT_TRUE(FlxG::sound->music->playing());
    tap(FlxKey::RIGHT);
    EXPECT_TRUE(musicIs("breakfast"));
    // The volume has to come back up after the silence of "None", or the new song would not be
    // heard.
    EXPECT_DOUBLE_EQ(FlxG::sound->music->volume(), 1);

    // RESET runs every handler: the counter shows again, "tea-time" plays.
    tap(FlxKey::R);
    EXPECT_TRUE(ClientPrefs::showFPS);
    EXPECT_TRUE(Main::fpsVar->visible);
    EXPECT_TRUE(musicIs("tea-time"));
    // A pause song is short of no end here: it must repeat for as long as the page is open.
    EXPECT_TRUE(FlxG::sound->music->looped());
    // Leaving restarts the menu music at full volume.
    tap(FlxKey::ESCAPE);
    // One more frame for the page to close and its music change to take effect.
    step();
    EXPECT_TRUE(musicIs("freakyMenu"));
    EXPECT_DOUBLE_EQ(FlxG::sound->music->volume(), 1);
}

// The counterpart of the test above: another row is changed, so the menu music must play on
// untouched.
TEST_F(OptionPagesTest, LeavingWithoutTheSongRowKeepsTheMenuMusic) {
    open<VisualsUISubState>();
    // Kept to compare the object itself; a restart of the same song could pass a check by name.
    auto music = FlxG::sound->music;
    passGuard();
    select("Hide HUD");
    tap(FlxKey::ENTER);
    tap(FlxKey::ESCAPE);
    step();
    EXPECT_EQ(FlxG::sound->music, music);
    EXPECT_TRUE(musicIs("freakyMenu"));
    // A position above 0 shows the song has been running since before the page closed.
    EXPECT_GT(FlxG::sound->music->time(), 0) << "not restarted";
}

// The preview character is created with the page but shown only on the Anti-Aliasing row. Toggling
// that row must reach the sprites already on screen, and the frame rate row must reach the engine
// without leaving the page.
TEST_F(OptionPagesTest, AntiAliasingPreviewAndFramerate) {
    auto graphics = open<GraphicsSettingsSubState>();
    ASSERT_TRUE(graphics->boyfriend) << "made for the first row that shows it";
    // Directly above the background and below the rows, so the labels are drawn over the
    // character.
    EXPECT_EQ(graphics->members[1], std::static_pointer_cast<FlxBasic>(graphics->boyfriend));
    EXPECT_EQ(graphics->boyfriend->curCharacter, "bf");
    EXPECT_TRUE(graphics->boyfriend->isPlayer);
    EXPECT_DOUBLE_EQ(graphics->boyfriend->x, 840);
    EXPECT_FALSE(graphics->boyfriend->visible) << "hidden while Low Quality is selected";
    passGuard();
    tap(FlxKey::DOWN);
    EXPECT_TRUE(graphics->boyfriend->visible);

    tap(FlxKey::ENTER);
    // The setting is on by default, so the first ENTER turns it off and the second turns it on
    // again.
    EXPECT_FALSE(ClientPrefs::globalAntialiasing);
    std::vector<Ref<FlxSprite>> sprites = {refCast<FlxSprite>(graphics->members[0]), graphics->descBox,
                                           refCast<FlxSprite>(graphics->members[6]), graphics->boyfriend};
    // Background, description box, title and preview character. The title is member 6 here, not 5,
    // because the character was inserted at 1.
    for (const auto& sprite : sprites) {
        ASSERT_TRUE(sprite);
        EXPECT_FALSE(sprite->antialiasing);
    }
    EXPECT_TRUE(graphics->descText->antialiasing) << "texts are left alone";
    tap(FlxKey::ENTER);
    for (const auto& sprite : sprites) EXPECT_TRUE(sprite->antialiasing);

    // The frame rate goes to the engine at once, both ways, both rates equal.
    tap(FlxKey::DOWN);
    tap(FlxKey::RIGHT);
    EXPECT_EQ(ClientPrefs::framerate, 61);
    // The driver steps the game itself, so the rates are read back from the engine rather than
    // measured.
    EXPECT_EQ(FlxG::updateFramerate(), 61);
    EXPECT_EQ(FlxG::drawFramerate(), 61);
    tap(FlxKey::LEFT);
    // The first LEFT goes from 61 to 60; the second must stay there, as 60 is the row's lowest
    // value.
    tap(FlxKey::LEFT);
    EXPECT_EQ(ClientPrefs::framerate, 60);
    EXPECT_EQ(FlxG::updateFramerate(), 60);
    EXPECT_EQ(FlxG::drawFramerate(), 60);
}

}  // namespace

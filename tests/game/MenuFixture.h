#pragma once
// The game started headless on the real content pack from its first screen,
// with a temporary save root, presence folders of its own and every menu
// static at its start value. A test writes the main save slot before start()
// (or leaves it out for a first start) and drives the game with keys.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "Achievements.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "CoolUtil.h"
#include "DiscordClient.h"
#include "FlashingState.h"
#include "Highscore.h"
#include "OutdatedState.h"
#include "Paths.h"
#include "PlayerSettings.h"
#include "PresenceFolder.h"
#include "StoryMenuState.h"
#include "TitleState.h"
#include "core/Json.h"
#include "core/ValueRecord.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/util/FlxSave.h"
#include "flixel/util/SaveCodec.h"
#include "test/TestDriver.h"

class MenuFixture : public ::testing::Test {
public:
    static constexpr double FRAME = 1.0 / 60.0;

    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("menus-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(slotFolder());
        resetStatics();
    }
    void TearDown() override {
        stop();
        std::filesystem::remove_all(root_);
    }

    static void resetStatics() {
        DiscordClient::isInitialized = false;
        TitleState::resetForTests();
        FlashingState::leftState = false;
        OutdatedState::leftState = false;
        StoryMenuState::resetForTests();
        ClientPrefs::resetToDefaults();
        Highscore::resetForTests();
        Achievements::resetForTests();
        Conductor::resetForTests();
        Paths::resetForTests();
        CoolUtil::resetForTests();
        PlayerSettings::reset();
        FlxTransitionableState::skipNextTransIn = false;
        FlxTransitionableState::skipNextTransOut = false;
    }

    std::filesystem::path slotFolder() const { return root_ / "wickerbell42"; }
    std::filesystem::path slotFile() const { return slotFolder() / "tamble.json"; }

    // Writes the main slot with these fields (save JSON: a record of fields).
    void writeSave(const std::string& fieldsJson) {
        Value parsed = Json::parse(fieldsJson).value;
        std::ofstream(slotFile()) << SaveCodec::encode(SaveCodec::decode(parsed)).text;
    }
    // A save that has answered the flashing-lights warning.
    void writeAnsweredSave() { writeSave(R"({"flashing": true})"); }

    // The slot as it is on disk (null when there is no file).
    Value readSave() const {
        std::ifstream in(slotFile());
        if (!in) return Value();
        std::stringstream text;
        text << in.rdbuf();
        return SaveCodec::decode(Json::parse(text.str()).value);
    }

    // Starts the game at the given first screen (the title screen by default).
    void start(std::function<Ref<FlxState>()> first = nullptr, EngineConfig config = TestDriver::defaultConfig()) {
        config.saveRoot = root_.string();
        config.seed = 7;
        config.hasSeed = true;
        if (!first) first = [] { return Ref<FlxState>(makeRef<TitleState>()); };
        ClientPrefs::loadDefaultKeys();
        driver = std::make_unique<TestDriver>(std::move(first), config);
        driver->step();
    }

    // Ends the game and restores the statics (a test may start again).
    void stop() {
        if (DiscordClient::isInitialized) DiscordClient::shutdown();
        driver.reset();
        resetStatics();
    }

    // A first screen other than the title: the start-up the title would have
    // done (the save slot, the settings, player 1's controls) comes first.
    static std::function<Ref<FlxState>()> afterStartUp(std::function<Ref<FlxState>()> screen) {
        return [screen] {
            FlxG::save->bind(ClientPrefs::mainSlotName, ClientPrefs::savePath);
            PlayerSettings::init();
            ClientPrefs::loadPrefs();
            return screen();
        };
    }

    void step(int frames = 1) { driver->step(frames, FRAME); }
    void seconds(double s) { step(static_cast<int>(s * 60 + 0.5)); }
    // One frame with the key down, then one with it up.
    void tap(int key) {
        driver->keyDown(key);
        step();
        driver->keyUp(key);
        step();
    }
    // Steps until done() holds; false after maxFrames.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }

    template <class T>
    Ref<T> current() const {
        return refCast<T>(FlxG::state);
    }
    // Whether the state has a fade wipe open on it.
    static bool wipeOpen() { return FlxG::state && FlxG::state->subState; }

    // The title screen showing its picture: a save that answered the
    // warning, the 1 s wait, the intro skipped with ENTER.
    Ref<TitleState> startOnTitlePicture() {
        writeAnsweredSave();
        start();
        auto title = current<TitleState>();
        if (!title) return nullptr;
        if (!stepUntil([&] { return title->skippedIntro == false && TitleState::initialized; })) return nullptr;
        tap(FlxKey::ENTER);
        return title;
    }

    // Plays of a sound of the content pack in the sound list, with their volumes.
    static std::vector<double> playsOf(const std::string& key) {
        std::vector<double> volumes;
        Ref<Sound> wanted = Paths::sound(key);
        if (!FlxG::sound || !wanted) return volumes;
        for (const auto& sound : FlxG::sound->list->members)
            if (sound && sound->sound() == wanted) volumes.push_back(sound->volume());
        return volumes;
    }

    // Seconds until the main camera's flash has faded (0 when none shows).
    double flashSecondsLeft() {
        int frames = 0;
        while (FlxG::camera && FlxG::camera->flashAlpha() > 0 && frames < 600) {
            step();
            ++frames;
        }
        return frames * FRAME;
    }

    std::unique_ptr<TestDriver> driver;

private:
    std::filesystem::path root_;
    PresenceFolder presenceFolder_;
};

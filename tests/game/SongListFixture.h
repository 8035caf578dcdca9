#pragma once
// The song list or the story menu started headless after the title's
// start-up, on the real content pack or on a throw-away copy of it whose
// files the test writes (the pack's files hard-linked, the written ones
// replaced), with a temporary save root and the menus' statics at their
// start values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "FreeplayState.h"
#include "MenuFixture.h"
#include "PlayState.h"
#include "StoryMenuState.h"
#include "core/ValueRecord.h"
#include "WeekData.h"
#include "flixel/system/FlxSoundFrontEnd.h"

class SongListFixture : public MenuFixture {
public:
    void SetUp() override {
        MenuFixture::SetUp();
        resetListStatics();
    }
    void TearDown() override {
        MenuFixture::TearDown();
        resetListStatics();
        if (!tree_.empty()) {
            std::filesystem::current_path(previous_);
            std::filesystem::remove_all(tree_);
        }
    }

    static void resetListStatics() {
        FreeplayState::resetForTests();
        StoryMenuState::resetForTests();
        PlayState::resetForTests();
        WeekData::resetForTests();
    }

    // Moves the test into a copy of the game folder (its files hard-linked).
    void useTree() {
        namespace fs = std::filesystem;
        if (!tree_.empty()) return;
        previous_ = fs::current_path();
        tree_ = fs::temp_directory_path() /
                ("menutree-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(tree_);
        fs::create_directories(tree_ / "mods");
        for (const char* part : {"assets", "manifest"})
            fs::copy(previous_ / part, tree_ / part, fs::copy_options::recursive | fs::copy_options::create_hard_links);
        std::ofstream(tree_ / "modsList.txt");
        fs::current_path(tree_);
    }
    // Writes (or with no text, removes) a file of the copy. A linked file is
    // unlinked first, so the game folder's own file is never written.
    void writeTreeFile(const std::string& relative, const std::optional<std::string>& text) {
        namespace fs = std::filesystem;
        useTree();
        fs::path path = tree_ / relative;
        fs::remove(path);
        if (!text) return;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << *text;
    }
    // A copy of the game folder whose week catalogue is exactly weeks (file
    // name -> week JSON, in list order); the test runs inside it.
    void useWeeks(const std::vector<std::pair<std::string, std::string>>& weeks) {
        namespace fs = std::filesystem;
        useTree();
        fs::remove_all(tree_ / "assets" / "weeks");
        std::string list;
        for (const auto& [name, json] : weeks) {
            list += name + "\n";
            writeTreeFile("assets/weeks/" + name + ".json", json);
        }
        writeTreeFile("assets/weeks/weekList.txt", list);
    }
    static std::string weekJson(const std::string& songs, const std::string& extra = "") {
        return R"({"songs": )" + songs + R"(, "startUnlocked": true, "weekName": "Fixture Week")" + extra + "}";
    }

    // A screen as the first one after the title's start-up, the menu music
    // playing at that volume (none below 0).
    template <class Screen>
    Ref<Screen> openScreen(const std::string& saveFields = R"({"flashing": true})", double music = 0.7) {
        writeSave(saveFields);
        EngineConfig config = TestDriver::defaultConfig();
        if (!tree_.empty()) config.workingFolder = tree_.string();
        start(afterStartUp([music] {
                  // The title's start-up reads the scores and the week progress too.
                  Highscore::load();
                  StoryMenuState::restoreWeekCompleted(FlxG::save->data->get("weekCompleted"));
                  if (music >= 0) FlxG::sound->playMusic(Paths::music("freakyMenu"), music);
                  return Ref<FlxState>(makeRef<Screen>());
              }),
              config);
        auto screen = current<Screen>();
        if (screen) stepUntil([] { return !wipeOpen(); }, 90);
        return screen;
    }
    // The song list as the first screen, the menu music playing at 0.7.
    Ref<FreeplayState> openList(const std::string& saveFields = R"({"flashing": true})", double music = 0.7) {
        return openScreen<FreeplayState>(saveFields, music);
    }

    // Index of the row of that song (-1 when absent).
    static int rowOf(const FreeplayState& list, const std::string& song) {
        for (std::size_t i = 0; i < list.songs.size(); ++i)
            if (list.songs[i]->songName == song) return static_cast<int>(i);
        return -1;
    }
    std::vector<std::string> songNames(const FreeplayState& list) const {
        std::vector<std::string> names;
        for (const auto& song : list.songs) names.push_back(song->songName);
        return names;
    }

    // Presses that key for one frame while SHIFT is held or not.
    void tapWith(int key, bool shift) {
        if (shift) driver->keyDown(FlxKey::SHIFT);
        tap(key);
        if (shift) driver->keyUp(FlxKey::SHIFT);
    }

private:
    std::filesystem::path tree_;
    std::filesystem::path previous_;
};

#pragma once
// The ground every play-state test stands on: a game folder of the test's
// own (the working folder while it lives) holding the content pack's assets
// and manifests and an empty mods folder, with the statics the play state
// shares with the menus, the overlays and the notes reset before and after.
//
// The assets are either linked as a whole (cheap; for tests that only read
// the pack) or mirrored file by file as hard links (for tests that add files
// beside the pack's: the path rule refuses a link that leaves the tree, so
// the folder itself must be a real one).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "Achievements.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "GameOverSubstate.h"
#include "Paths.h"
#include "PauseSubState.h"
#include "PlayState.h"
#include "TempGameFolder.h"
#include "core/Trace.h"
#include "test/TestDriver.h"

class PlayStateFolder {
public:
    enum class Assets { Linked, Mirrored };

    explicit PlayStateFolder(const std::string& prefix, Assets assets = Assets::Linked)
        : folder_(prefix), assets_(assets) {
        namespace fs = std::filesystem;
        Log::setEcho(false);
        fs::create_directories(root() / "mods");
        const fs::path pack = folder_.previous();
        if (fs::exists(pack / "manifest")) fs::create_directory_symlink(pack / "manifest", root() / "manifest");
        if (assets == Assets::Mirrored) {
            mirror(pack / "assets", root() / "assets");
        } else if (fs::exists(pack / "assets")) {
            fs::create_directory_symlink(pack / "assets", root() / "assets");
        }
        resetStatics();
    }
    ~PlayStateFolder() { resetStatics(); }
    PlayStateFolder(const PlayStateFolder&) = delete;
    PlayStateFolder& operator=(const PlayStateFolder&) = delete;

    const std::filesystem::path& root() const { return folder_.root(); }

    // A new file below the folder (an existing one is unlinked first: it may
    // share its data with the content pack's copy).
    void write(const std::string& path, const std::string& text) const {
        if (!mayChange(path)) return;
        std::filesystem::create_directories((root() / path).parent_path());
        std::filesystem::remove(root() / path);
        std::ofstream(root() / path) << text;
    }
    void remove(const std::string& path) const {
        if (mayChange(path)) std::filesystem::remove_all(root() / path);
    }

    // What every play-state test starts from and leaves behind.
    static void resetStatics() {
        Paths::resetForTests();
        Paths::setCurrentLevel("shared");
        ClientPrefs::resetToDefaults();
        Conductor::resetForTests();
        PlayState::resetForTests();
        GameOverSubstate::resetForTests();
        PauseSubState::resetForTests();
        Achievements::resetForTests();
    }

private:
    // Linked assets are the content pack's own files: they are never changed.
    bool mayChange(const std::string& path) const {
        if (assets_ == Assets::Mirrored || !std::filesystem::path(path).lexically_normal().string().starts_with("assets"))
            return true;
        ADD_FAILURE() << "the assets are linked to the content pack: " << path << " may not change";
        return false;
    }

    // A copy of the tree at from in to, made of hard links where the file
    // system allows.
    static void mirror(const std::filesystem::path& from, const std::filesystem::path& to) {
        namespace fs = std::filesystem;
        fs::create_directories(to);
        std::error_code error;
        for (fs::recursive_directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
            const fs::path target = to / fs::relative(it->path(), from);
            if (it->is_directory()) {
                fs::create_directories(target);
            } else if (it->is_regular_file()) {
                std::error_code linkError;
                fs::create_hard_link(it->path(), target, linkError);
                if (linkError) fs::copy_file(it->path(), target);
            }
        }
    }

    TempGameFolder folder_;
    Assets assets_;
};

// A test of a play state run by the headless driver in a folder as above.
class PlayStateFolderTest : public ::testing::Test {
protected:
    explicit PlayStateFolderTest(std::string prefix, PlayStateFolder::Assets assets = PlayStateFolder::Assets::Linked)
        : prefix_(std::move(prefix)), assets_(assets) {}

    void SetUp() override { folder_.emplace(prefix_, assets_); }
    void TearDown() override {
        driver.reset();  // the state goes before the statics are reset
        folder_.reset();
    }

    // Switches to the state (creation runs in the first step).
    void startPlayState(const Ref<PlayState>& state, EngineConfig config = TestDriver::defaultConfig()) {
        driver.reset();
        driver = std::make_unique<TestDriver>([state] { return state; }, config);
        driver->step();
    }

    void write(const std::string& path, const std::string& text) const { folder_->write(path, text); }
    void remove(const std::string& path) const { folder_->remove(path); }
    std::filesystem::path folder() const { return folder_->root(); }

    std::unique_ptr<TestDriver> driver;

private:
    std::string prefix_;
    PlayStateFolder::Assets assets_;
    std::optional<PlayStateFolder> folder_;
};

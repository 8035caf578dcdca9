#pragma once
// The engine headless in a content tree of its own (a temporary working
// folder with assets/ and mods/), holding the content pack's clip
// (assets/videos/moor-intro.mp4: 320 × 180, 48 frames at 24 fps, no sound).
// Playback is real: the video library decodes on its own threads while the
// test runs frames until what it waits for happens, within a time limit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "FlxVideo.h"
#include "Paths.h"
#include "RunFramesUntil.h"
#include "TraceCapture.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "test/TestDriver.h"
#include "vlc/VlcBitmap.h"

class VideoFixture : public ::testing::Test {
protected:
    static constexpr const char* CLIP = "assets/videos/moor-intro.mp4";
    static constexpr int CLIP_WIDTH = 320;
    static constexpr int CLIP_HEIGHT = 180;
    // The clip lasts 2 s; playback, start-up included, ends well within this.
    static constexpr double PLAYBACK_LIMIT_SECONDS = 20;

    void SetUp() override {
        previous_ = std::filesystem::current_path();
        const char* gameDir = std::getenv("GAME_DIR");
        packClip_ = std::filesystem::path(gameDir && *gameDir ? gameDir : previous_.string()) / CLIP;
        root_ = std::filesystem::temp_directory_path() /
                ("video-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "assets/videos");
        std::filesystem::create_directories(root_ / "mods/videos");
        std::filesystem::current_path(root_);
        Paths::resetForTests();
        FlxVideo::vlcBitmap = nullptr;
    }

    void TearDown() override {
        FlxVideo::vlcBitmap = nullptr;
        driver.reset();
        Paths::resetForTests();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root_);
    }

    // Copies the content pack's clip to path below the working folder;
    // false when the pack was built without it (no encoder).
    bool placeClip(const std::string& path = CLIP) {
        if (!std::filesystem::exists(packClip_)) return false;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::filesystem::copy_file(packClip_, path, std::filesystem::copy_options::overwrite_existing);
        return true;
    }

    static void writeFile(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    void startEngine(EngineConfig config = TestDriver::defaultConfig()) {
        driver = std::make_unique<TestDriver>(nullptr, config);
        driver->step();
    }

    // A bitmap on the display list, below the mouse layer, as the video object puts it.
    Ref<VlcBitmap> bitmapOnStage() {
        auto bitmap = makeRef<VlcBitmap>();
        driver->game().addChildBelowMouse(bitmap);
        return bitmap;
    }

    // Runs frames until done() holds; false when the time limit passed first.
    bool runUntil(const std::function<bool()>& done, double seconds = PLAYBACK_LIMIT_SECONDS) {
        return runFramesUntil(*driver, done, seconds);
    }

    std::unique_ptr<TestDriver> driver;
    TraceCapture trace;

private:
    std::filesystem::path previous_;
    std::filesystem::path root_;
    std::filesystem::path packClip_;
};

// The game root fits the logical size to the stage.
#include <gtest/gtest.h>

#include <string>

#include "ApplicationMain.h"
#include "ClientPrefs.h"
#include "Main.h"
#include "ManifestResources.h"
#include "TraceCapture.h"
#include "app/Engine.h"
#include "core/Json.h"
#include "flixel/FlxGame.h"
#include "openfl/Stage.h"
#include "openfl/utils/Assets.h"
#include "platform/headless/HeadlessPlatform.h"
#include "test/TestDriver.h"

namespace {

// One row of the fit table: a stage size and the zoom and game size that Main::fitToStage must
// give for a 1280 by 720 logical size. The parameterised test runs once per row, while the
// start-up test below builds the real window and game root in one go.
struct FitCase {
    int stageWidth, stageHeight;
    double zoom;
    int gameWidth, gameHeight;
};

class MainFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(MainFit, ZoomAndGameSize) {
    const FitCase& c = GetParam();
    Main::Fit fit = Main::fitToStage(c.stageWidth, c.stageHeight, 1280, 720);
    EXPECT_DOUBLE_EQ(fit.zoom, c.zoom);
    EXPECT_EQ(fit.gameWidth, c.gameWidth);
    EXPECT_EQ(fit.gameHeight, c.gameHeight);
}

// Third row: the width limits the zoom, 1000 / 1280 = 0.78125, below 720 / 720 = 1. The height is
// then 720 / 0.78125 = 921.6, which becomes 922, so the game covers the stage.
INSTANTIATE_TEST_SUITE_P(Stages, MainFit,
                         ::testing::Values(FitCase{1280, 720, 1.0, 1280, 720},
                                           FitCase{1920, 1080, 1.5, 1280, 720},
                                           FitCase{1000, 720, 0.78125, 1280, 922}),
                         [](const auto& info) {
                             // Test names may hold letters, digits and underscores, hence the "x";
                             // two rows with the same stage size would clash.
                             return std::to_string(info.param.stageWidth) + "x" +
                                    std::to_string(info.param.stageHeight);
                         });

// The whole start-up on the headless platform: window, libraries, fonts and
// the game root with its overlay.
TEST(StartUp, WindowLibrariesAndTheGameRoot) {
    // Capturing starts before create() so that the check on manifest messages covers the loading
    // of the libraries.
    TraceCapture trace;
    const bool savedShowFPS = ClientPrefs::showFPS;
    ClientPrefs::showFPS = false;
    // Cleared first, so a filled map after start() can only come from the start-up itself.
    ClientPrefs::defaultKeys = nullptr;
    EngineConfig config = TestDriver::defaultConfig();
    ApplicationMain::create(config);

    // The window of the start-up's constants.
    auto* platform = dynamic_cast<HeadlessPlatform*>(&Engine::platform());
    ASSERT_NE(platform, nullptr);
    const WindowAttributes& window = platform->windowAttributes();
    EXPECT_EQ(window.title, "Ashenmoor Lullcrest");
    EXPECT_EQ(window.width, 1280);
    EXPECT_EQ(window.height, 720);
    EXPECT_TRUE(window.resizable);
    EXPECT_FALSE(window.borderless);
    EXPECT_FALSE(window.fullscreen);
    EXPECT_FALSE(window.hidden);
    EXPECT_FALSE(window.vsync);

    // The four libraries, by name, from the manifests below the working folder.
    EXPECT_EQ(ManifestResources::preloadLibraryNames, (std::vector<std::string>{"videos", "songs", "shared", "default"}));
    EXPECT_TRUE(ManifestResources::preloadLibraries.empty());
    EXPECT_EQ(ManifestResources::libraryPaths.front(), (std::pair<std::string, std::string>{"videos", "./manifest/videos.json"}));
    // "videos" is checked by its path alone; these three must also be loaded and list some assets.
    for (const char* library : {"songs", "shared", "default"}) {
        ASSERT_TRUE(Assets::getLibrary(library)) << library;
        EXPECT_FALSE(Assets::getLibrary(library)->assets.empty()) << library;
    }
    EXPECT_TRUE(Assets::exists("shared:assets/shared/images/NOTE_assets.png", AssetType::IMAGE));
    EXPECT_FALSE(trace.contains("Asset manifest"));

    ApplicationMain::start();
    // Key defaults are a copy of the built-in map.
    ASSERT_TRUE(ClientPrefs::defaultKeys);
    // Compared as JSON text because the two maps are separate objects: the contents must match,
    // not the pointers.
    EXPECT_EQ(Json::stringify(Value(ClientPrefs::defaultKeys)), Json::stringify(Value(ClientPrefs::builtInKeyBinds())));
    // The overlay at (10, 3), drawn after (above) the game, visible as the setting says.
    ASSERT_TRUE(Main::fpsVar);
    EXPECT_EQ(Main::fpsVar->x, 10);
    EXPECT_EQ(Main::fpsVar->y, 3);
    EXPECT_FALSE(Main::fpsVar->visible);
    Ref<DisplayObjectContainer> root = Main::fpsVar->parent();
    ASSERT_TRUE(root);
    // The count is asserted first because the next lines index the children, whose order is the
    // drawing order.
    ASSERT_EQ(root->numChildren(), 2);
    EXPECT_TRUE(refCast<FlxGame>(root->getChildAt(0)));
    EXPECT_EQ(root->getChildAt(1), Main::fpsVar);
    EXPECT_EQ(Lib::stage->align, "tl");
    EXPECT_EQ(Lib::stage->scaleMode, "noScale");

    // The engine stops before the static overlay reference is dropped, and the shared setting goes
    // back for later tests.
    Engine::stop();
    ClientPrefs::showFPS = savedShowFPS;
    Main::fpsVar = nullptr;
}

}  // namespace

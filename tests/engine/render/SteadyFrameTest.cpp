// A steady gameplay-like frame makes no heap allocation on the game thread:
// 200 animated sprites with a graphic each on the game camera, a score line
// on a HUD camera whose text changes every frame, 20 tweens by name, the
// mouse over the view and streamed music, drawn through GL.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "OggWriter.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxState.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxCameraFrontEnd.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "openfl/display/BitmapData.h"
#include "openfl/media/Sound.h"
#include "render/Renderer.h"
#include "test/TestDriver.h"

namespace {

namespace fs = std::filesystem;

constexpr int SPRITES = 200;
constexpr int TWEENS = 20;

// A sheet of four 16×16 frames.
Ref<BitmapData> sheet(int seed) {
    auto bitmap = makeRef<BitmapData>(64, 16, true, 0x80FFFFFF);
    for (int f = 0; f < 4; ++f)
        bitmap->fillRect(Rectangle(f * 16 + 2, 2, 12, 12), 0xFF000000u | static_cast<std::uint32_t>(seed * 977 + f) % 0xFFFFFF);
    return bitmap;
}

class SongLikeState : public FlxState {
public:
    Ref<FlxText> score;

    void create() override {
        auto hud = makeRef<FlxCamera>();
        hud->bgColor = 0;
        FlxG::cameras->add(hud, false);
        for (int i = 0; i < SPRITES; ++i) {
            auto sprite = makeRef<FlxSprite>((i * 37) % 300, (i * 53) % 220);
            sprite->loadGraphic(FlxGraphic::fromBitmapData(sheet(i), true), true, 16, 16);
            sprite->animation->add("spin", {0, 1, 2, 3}, 24, true);
            sprite->animation->play("spin");
            if (i < TWEENS) {
                TweenOptions options;
                options.type = FlxTweenType::PINGPONG;
                FlxTween::tween(sprite, {{"x", sprite->x + 40}, {"alpha", 0.2}}, 0.5 + i * 0.05, options);
            }
            add(sprite);
        }
        score = makeRef<FlxText>(0, 200, 320, "Score: 1000", 12);
        score->setBorderStyle(FlxTextBorderStyle::OUTLINE, 0xFF000000, 1.25);
        score->setCamera(hud);
        add(score);
    }
};

class SteadyFrame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder() = fs::temp_directory_path() / ("steady-frame-test-" + std::to_string(::getpid()));
        fs::create_directories(folder());
        // 12 s of stereo at 44.1 kHz: long enough to be streamed.
        ASSERT_TRUE(writeOggTone(musicPath(), 2, 44100, 44100 * 12, 330));
    }
    static void TearDownTestSuite() { fs::remove_all(folder()); }
    static fs::path& folder() {
        static fs::path path;
        return path;
    }
    static std::string musicPath() { return (folder() / "music.ogg").string(); }
};

TEST_F(SteadyFrame, AGameplayLikeFrameAllocatesNothingOnTheGameThread) {
    Log::setEcho(false);
    EngineConfig config = TestDriver::defaultConfig();
    config.render = EngineConfig::Render::Offscreen;
    config.stageWidth = 320;
    config.stageHeight = 240;
    auto state = makeRef<SongLikeState>();
    TestDriver driver([state] { return state; }, config);
    driver.step();
    if (!Renderer::get()) GTEST_SKIP() << "no GL context";
    FlxG::sound->playMusic(Sound::fromFile(musicPath()), 1, true);
    driver.mouseMove(100, 100);
    // Score texts of one width (digits share one advance), made before the
    // count: the text given is the caller's string, not the engine's.
    std::vector<std::string> scores;
    for (int i = 0; i < 90; ++i) scores.push_back("Score: " + std::to_string(1000 + i));
    auto frame = [&](int i) {
        state->score->setText(scores[static_cast<std::size_t>(i) % scores.size()]);
        driver.step();
    };
    for (int i = 0; i < 30; ++i) frame(i);  // every texture and list at its size
    ASSERT_EQ(FlxG::cameras->list.size(), 2u);
    ASSERT_TRUE(FlxG::sound->music && FlxG::sound->music->playing());

    const std::uint64_t before = AllocationCounter::thisThread();
    for (int i = 30; i < 90; ++i) frame(i);
    const std::uint64_t allocations = AllocationCounter::thisThread() - before;
    EXPECT_EQ(allocations, 0u) << "over 60 frames";
    EXPECT_GT(FlxG::sound->music->time(), 0);
    EXPECT_GT(Renderer::get()->drawCalls(), SPRITES / 2) << "the sprites were drawn";
    Log::setEcho(true);
}

}  // namespace

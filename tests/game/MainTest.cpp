// The game root fits the logical size to the stage.
#include <gtest/gtest.h>

#include <string>

#include "Main.h"

namespace {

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

INSTANTIATE_TEST_SUITE_P(Stages, MainFit,
                         ::testing::Values(FitCase{1280, 720, 1.0, 1280, 720},
                                           FitCase{1920, 1080, 1.5, 1280, 720},
                                           FitCase{1000, 720, 0.78125, 1280, 922}),
                         [](const auto& info) {
                             return std::to_string(info.param.stageWidth) + "x" +
                                    std::to_string(info.param.stageHeight);
                         });

}  // namespace

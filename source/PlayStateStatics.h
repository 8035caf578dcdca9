#pragma once
// The few statics of the gameplay state that notes, receptors and splashes
// read while they are made: the chart in play, the pixel-stage flag and
// zoom, the receptor line's x and the running state's scroll speed.
// Minimal on purpose: the gameplay state keeps these in step (it sets SONG
// before making notes and `runningSongSpeed` while it runs).
#include <optional>

#include "core/Value.h"

struct PlayStateStatics {
    // The chart record in play (null until a chart is loaded).
    static Value SONG;
    static bool isPixelStage;
    static constexpr double daPixelZoom = 6;
    static constexpr double STRUM_X = 42;
    static constexpr double STRUM_X_MIDDLESCROLL = -278;
    // The running gameplay state's `songSpeed`; no value when none runs.
    static std::optional<double> runningSongSpeed;

    static void resetForTests();
};

#pragma once
// Runs a test inside the fixture chart tree (tests/fixtures/charts: base
// charts under assets/data, mod copies under mods/ and mods/ModA/), with the
// statics of Paths and the chart loader at their start values.
#include <gtest/gtest.h>

#include <filesystem>

#include "FixturePath.h"
#include "FolderLibraries.h"

#include "Paths.h"
#include "PlayState.h"
#include "Song.h"
#include "StageData.h"
#include "TraceCapture.h"
#include "core/Trace.h"

class ChartTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(fixturesRoot() / "charts");
        listFolderLibraries();
        Log::setEcho(false);
        Paths::resetForTests();
        StageData::forceNextDirectory.reset();
    }

    void TearDown() override {
        StageData::forceNextDirectory.reset();
        Paths::resetForTests();
        Log::setEcho(true);
        std::filesystem::current_path(previous_);
        Assets::resetLibraries();
    }

    TraceCapture trace;

private:
    std::filesystem::path previous_;
};

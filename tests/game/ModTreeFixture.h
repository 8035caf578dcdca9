#pragma once
// Runs a test inside the fixture content tree (tests/fixtures/modtree), with
// the statics of Paths, CoolUtil and Conductor at their start values.
#include <gtest/gtest.h>

#include <filesystem>

#include "Conductor.h"
#include "CoolUtil.h"
#include "FixturePath.h"
#include "FolderLibraries.h"
#include "Paths.h"
#include "TraceCapture.h"
#include "core/Trace.h"

class ModTreeTest : public ::testing::Test {
protected:
    static std::filesystem::path fixtureRoot() {
        return fixturesRoot() / "modtree";
    }

    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(fixtureRoot());
        listFolderLibraries();
        Log::setEcho(false);
        Paths::resetForTests();
        CoolUtil::resetForTests();
        Conductor::resetForTests();
    }

    void TearDown() override {
        Paths::resetForTests();
        CoolUtil::resetForTests();
        Conductor::resetForTests();
        Log::setEcho(true);
        std::filesystem::current_path(previous_);
        Assets::resetLibraries();
    }

    TraceCapture trace;

private:
    std::filesystem::path previous_;
};

#pragma once
// Notes, receptors and splashes made from the content pack's sheets (the game
// folder is the working directory), with a chart record in place and the
// settings, song clock and gameplay statics at their start values.
#include <gtest/gtest.h>

#include "ClientPrefs.h"
#include "Conductor.h"
#include "Paths.h"
#include "PlayState.h"
#include "core/Trace.h"
#include "core/ValueRecord.h"
#include "flixel/FlxG.h"

class NoteSkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        FlxG::initServices();
        Paths::resetForTests();
        Paths::setCurrentLevel("shared");
        ClientPrefs::resetToDefaults();
        Conductor::resetForTests();
        PlayState::resetForTests();
        setChart({});
    }

    void TearDown() override {
        PlayState::resetForTests();
        ClientPrefs::resetToDefaults();
        Conductor::resetForTests();
        Paths::resetForTests();
        FlxG::resetGlobals();
        Log::setEcho(true);
    }

    // The chart in play: a record with just these skin keys.
    static void setChart(std::initializer_list<ValueRecord::Entry> keys) {
        PlayState::SONG = Value(ValueRecord::make(keys));
    }
};

#pragma once
// The mod-tree fixture with the engine's graphics services running, for the
// sprite classes of the stage (characters, icons, scenery).
#include "ClientPrefs.h"
#include "ModTreeFixture.h"
#include "flixel/FlxG.h"

class StageSpriteTest : public ModTreeTest {
protected:
    void SetUp() override {
        ModTreeTest::SetUp();
        FlxG::initServices();
        ClientPrefs::globalAntialiasing = true;
    }
    void TearDown() override {
        ClientPrefs::globalAntialiasing = true;
        FlxG::resetGlobals();
        ModTreeTest::TearDown();
    }
};

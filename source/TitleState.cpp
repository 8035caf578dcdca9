#include "TitleState.h"

#include "ClientPrefs.h"
#include "DiscordClient.h"
#include "Highscore.h"
#include "Paths.h"
#include "PlayerSettings.h"
#include "WeekData.h"
#include "app/Application.h"
#include "app/Engine.h"
#include "core/ClassBuilder.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/util/FlxSave.h"

TitleState::KeyList TitleState::muteKeys = std::make_shared<std::vector<int>>(std::vector<int>{48});
TitleState::KeyList TitleState::volumeDownKeys = std::make_shared<std::vector<int>>(std::vector<int>{109, 189});
TitleState::KeyList TitleState::volumeUpKeys = std::make_shared<std::vector<int>>(std::vector<int>{107, 187});

REFLECT_CLASS(TitleState, "TitleState", MusicBeatState) {}

namespace {

// Diagnostics for whole-program tests (--trace-input): names every action of
// player 1's set that fired this frame.
void traceFiredActions() {
    if (!Engine::config().traceInput || !PlayerSettings::player1) return;
    const Ref<Controls>& controls = PlayerSettings::player1->controls;
    for (const auto& action : controls->digitalActions)
        if (action && action->check()) Log::engine("action " + action->name);
}

void startPresenceOnce() {
    if (DiscordClient::isInitialized) return;
    DiscordClient::initialize();
    Application::onExit.add([](int) { DiscordClient::shutdown(); });
}

}  // namespace

void TitleState::create() {
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();
    WeekData::loadTheFirstEnabledMod();
    // Early: everything after this may read player 1's controls.
    PlayerSettings::init();
    if (FlxG::sound) {
        FlxG::sound->muteKeys = muteKeys;
        FlxG::sound->volumeDownKeys = volumeDownKeys;
        FlxG::sound->volumeUpKeys = volumeUpKeys;
    }
    MusicBeatState::create();

    FlxG::save->bind("tamble", "wickerbell42");
    ClientPrefs::loadPrefs();
    Highscore::load();
    startPresenceOnce();

    auto title = makeRef<FlxText>(0, 0, FlxG::width, "Ashenmoor Lullcrest", 64);
    title->setFormat(Paths::font("vcr.ttf"), 64, 0xFFFFFFFF, "center");
    title->screenCenter();
    add(title);
}

void TitleState::update(double elapsed) {
    MusicBeatState::update(elapsed);
    traceFiredActions();
}

Ref<FlxState> TitleState::newInstance() const { return makeRef<TitleState>(); }

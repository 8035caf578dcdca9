/*
 * Fills an options page with rows, each tied by name to a saved setting, and lets the base class
 * build the display from them. Two rows also carry a change callback, so that the frame-rate
 * counter and the music follow the setting while the page is still open. The music callback leaves
 * a flag that destroy() reads to decide whether the menu song has to be restarted.
 */
#include "options/VisualsUISubState.h"

#include "ClientPrefs.h"
#include "FPS.h"
#include "Main.h"
#include "Paths.h"
#include "core/ClassBuilder.h"
#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "options/Option.h"

REFLECT_CLASS(VisualsUISubState, "options.VisualsUISubState", BaseOptionsMenu) {
    c.field("changedMusic", &VisualsUISubState::changedMusic);
    c.method("onChangeFPSCounter", &VisualsUISubState::onChangeFPSCounter);
    c.method("onChangePauseMusic", &VisualsUISubState::onChangePauseMusic);
}

VisualsUISubState::VisualsUISubState() {
    changedMusic = false;
    title = "Visuals and UI";
    rpcTitle = "Visuals & UI Settings Menu";

    addOption(makeRef<Option>("Note Splashes", "If unchecked, hitting \"Sick!\" notes won't show particles.",
                              "noteSplashes", "bool", true));
    addOption(makeRef<Option>("Hide HUD", "If checked, hides most HUD elements.", "hideHud", "bool", false));
    addOption(makeRef<Option>("Time Bar:", "What should the Time Bar display?", "timeBarType", "string", "Time Left",
                              std::vector<std::string>{"Time Left", "Time Elapsed", "Song Name", "Disabled"}));
    addOption(makeRef<Option>("Flashing Lights", "Uncheck this if you're sensitive to flashing lights!", "flashing",
                              "bool", true));
    addOption(makeRef<Option>("Camera Zooms", "If unchecked, the camera won't zoom in on a beat hit.", "camZooms",
                              "bool", true));
    addOption(makeRef<Option>("Score Text Zoom on Hit",
                              "If unchecked, disables the Score text zooming\neverytime you hit a note.", "scoreZoom",
                              "bool", true));

    // A value row from 0 to 1 in steps of 0.1; one decimal is enough to hold each step, such as
    // 0.9. The default of 1 is the upper end of the range.
    auto healthBar = makeRef<Option>("Health Bar Transparency",
                                     "How much transparent should the health bar and icons be.", "healthBarAlpha",
                                     "percent", 1);
    healthBar->scrollSpeed = 1.6;
    healthBar->minValue = 0.0;
    healthBar->maxValue = 1;
    healthBar->changeValue = 0.1;
    healthBar->decimals = 1;
    addOption(healthBar);

    auto counter = makeRef<Option>("FPS Counter", "If unchecked, hides FPS Counter.", "showFPS", "bool", true);
    counter->onChange = [this] { onChangeFPSCounter(); };
    addOption(counter);

    auto pauseMusic = makeRef<Option>("Pause Screen Song:", "What song do you prefer for the Pause Screen?",
                                      "pauseMusic", "string", "Tea Time",
                                      std::vector<std::string>{"None", "Breakfast", "Tea Time"});
    pauseMusic->onChange = [this] { onChangePauseMusic(); };
    addOption(pauseMusic);

    // Called last, once the titles and all the rows with their ranges and callbacks are set.
    build();
}

void VisualsUISubState::onChangeFPSCounter() {
    if (Main::fpsVar) Main::fpsVar->visible = ClientPrefs::showFPS;
}

// Reads the choice from ClientPrefs, so the new value must be stored before this callback runs.
void VisualsUISubState::onChangePauseMusic() {
    if (ClientPrefs::pauseMusic == "None") {
        // Only the volume drops to 0 here; the current music object stays in place until another
        // song is played.
        if (FlxG::sound->music) FlxG::sound->music->setVolume(0);
    } else {
        FlxG::sound->playMusic(Paths::music(Paths::formatToSongPath(ClientPrefs::pauseMusic)));
    }
    // Set for "None" as well, since the muted menu music also has to be brought back when the page
    // closes.
    changedMusic = true;
}

// The guard makes a second call do nothing; without it the menu song would start over again. The
// flag stays false if the pause song was not touched, and then the menu music plays on without a
// break.
void VisualsUISubState::destroy() {
    if (destroyed()) return;
    if (changedMusic) FlxG::sound->playMusic(Paths::music("freakyMenu"));
    BaseOptionsMenu::destroy();
}

// The end of a song.
#include "ClientPrefs.h"
#include "PlayState.h"
#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/util/FlxTimer.h"

void PlayState::finishSong(bool ignoreNoteOffset) {
    updateTime = false;
    if (FlxG::sound && FlxG::sound->music) FlxG::sound->music->setVolume(0);
    if (vocals) {
        vocals->setVolume(0);
        vocals->pause();
    }
    if (ClientPrefs::noteOffset <= 0 || ignoreNoteOffset) {
        endSong();
        return;
    }
    WeakRef<PlayState> self = weakSelf<PlayState>();
    finishTimer = makeRef<FlxTimer>()->start(ClientPrefs::noteOffset / 1000.0, [self](const Ref<FlxTimer>&) {
        if (auto state = self.lock()) state->endSong();
    });
}

void PlayState::endSong() {}

bool PlayState::doDeathCheck(bool) { return false; }

void PlayState::checkOversinging() {}

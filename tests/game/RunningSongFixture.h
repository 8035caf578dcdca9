#pragma once
// A play state on a running song whose frames the test drives: a probe
// script gives the scripts' events a recording host, the song runs without
// engine music at a clock the test sets, and keys reach it through the
// headless driver.
#include <cstddef>
#include <string>

#include "Conductor.h"
#include "Note.h"
#include "PlaySceneFixture.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/system/FlxSoundFrontEnd.h"

class RunningSongFixture : public PlaySceneFixture {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        write("mods/scripts/probe.lua", "");
    }

    // A new state in place of the last, its log cleared (start() switches to it).
    void freshState() {
        driver.reset();
        log.clear();
        state = makeRef<RecordingPlayState>(log);
    }

    // The song running without engine music: the clock stands at time ms
    // once this frame is over (a press in it is judged against that clock).
    void runAt(double time) {
        state->startingSong = false;
        if (FlxG::sound) FlxG::sound->music = nullptr;
        Conductor::songPosition = time - 1000.0 / 60;
        driver->step();
    }

    // A note of the player's among the song's notes.
    Ref<Note> playerNote(double time, int lane, bool sustain = false) {
        auto note = makeRef<Note>(time, lane, nullptr, sustain);
        note->mustPress = true;
        state->notes->add(note);
        return note;
    }

    // The first key bound to a lane.
    int keyOf(int lane) const { return state->keysArray->at(static_cast<std::size_t>(lane)).at(0).toInt(); }

    std::size_t count(const std::string& event) const { return logged(event).size(); }

    // The animation a sprite plays ("" for none).
    static std::string animOf(const FlxSprite& sprite) {
        return sprite.animation && sprite.animation->curAnim ? sprite.animation->curAnim->name : "";
    }
};

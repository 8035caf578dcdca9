// The play state's video cutscenes: videos/<name>.mp4 from the mod folders or
// the base assets, played full-height over a black backdrop on the HUD
// camera. The song goes on (countdown, or the song's end once it has ended)
// when the clip ends or fails, or at once when there is no such clip.
#include <optional>

#include "FlxVideo.h"
#include "Paths.h"
#include "PlayState.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/math/FlxPoint.h"

namespace {

// The clip's path below the working folder: the mod folders' copy, else the
// one Paths.video finds. None when neither place has the file (a name the
// path check refuses is found nowhere).
std::optional<std::string> findVideo(const std::string& name) {
    const std::string file = "videos/" + name + "." + std::string(Paths::VIDEO_EXT);
    for (const std::string& candidate : {Paths::modFolders(file), Paths::video(name)}) {
        if (candidate.empty()) continue;
        std::optional<std::string> confined = Paths::confine(candidate);
        if (confined && Paths::existsOnDisk(*confined)) return confined;
    }
    return std::nullopt;
}

// Black over three times the game's size around the view, whatever the HUD
// camera's zoom: one black pixel stretched, not a screen-sized texture.
Ref<FlxSprite> blackBackdrop(const Ref<FlxCamera>& camera) {
    auto backdrop = makeRef<FlxSprite>(-FlxG::width, -FlxG::height);
    backdrop->makeGraphic(1, 1, 0xFF000000);
    backdrop->setGraphicSize(FlxG::width * 3, FlxG::height * 3);
    backdrop->updateHitbox();
    backdrop->antialiasing = false;
    backdrop->scrollFactor->set(0, 0);
    if (camera) backdrop->setCameras({camera});
    return backdrop;
}

}  // namespace

void PlayState::startVideo(const std::string& name) {
    std::optional<std::string> file = findVideo(name);
    if (!file) {
        startAndEnd();
        return;
    }
    inCutscene = true;
    Ref<FlxSprite> backdrop = blackBackdrop(camHUD);
    add(backdrop);

    Ref<FlxVideo> video = FlxVideo::create(*file);
    video->endWith(self<PlayState>());
    WeakRef<PlayState> link = weakSelf<PlayState>();
    WeakRef<FlxSprite> backdropLink = backdrop;
    // How the song goes on is decided when the clip is over; a state that is
    // gone by then is left alone.
    video->finishCallback = [link, backdropLink] {
        Ref<PlayState> state = link.lock();
        if (!state || state->destroyed()) return;
        if (Ref<FlxSprite> cover = backdropLink.lock()) {
            state->remove(cover);
            cover->destroy();
        }
        state->startAndEnd();
    };
}

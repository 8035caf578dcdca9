// The scripted effects three of the modification's songs carry on fixed
// steps (camera zooms, a subtitle line with black and white flashes), the
// scan line of the "ashenmoor" stage and the pictures a poison note
// scatters over the screen.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Character.h"
#include "Paths.h"
#include "PlayState.h"
#include "core/StringTools.h"
#include "flixel/FlxG.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/ui/FlxBar.h"
#include "flixel/util/FlxColor.h"
#include "flixel/util/FlxTimer.h"

namespace {

// One camera zoom of a song's step table; afterZoom > 0 sets the resting
// zoom once the tween has started.
struct StepZoom {
    // Compared for equality with the current step, so the rows of a table need no order.
    int step;
    double zoom, seconds;
    // True eases in, slow at first and fast at the end; false runs linearly.
    bool cubeIn;
    double afterZoom;
};

// The table is built on the first call and shared by reference from then on. The helper spreads
// one zoom over several steps: at({345, 417, 994}, 0.75, 0.1) makes three rows.
const std::vector<StepZoom>& ablazeZooms() {
    static const std::vector<StepZoom> table = [] {
        std::vector<StepZoom> t;
        auto at = [&t](std::initializer_list<int> steps, double zoom, double seconds, bool cubeIn = false,
                       double after = 0) {
            for (int step : steps) t.push_back({step, zoom, seconds, cubeIn, after});
        };
        at({1}, 0.85, 0.4);
        at({128}, 1.1, 13.7, true);
        at({319}, 0.9, 0.15);
        at({345, 417, 994}, 0.75, 0.1);
        at({413}, 0.8, 0.05);
        at({415, 479}, 1, 0.05);
        at({481, 523, 672}, 0.9, 0.1);
        at({518, 609, 863, 1026, 1088, 1281, 1409, 1537, 1633}, 1, 0.1);
        at({547, 590, 800, 1056, 1104, 1345, 1601}, 0.85, 0.1);
        at({581, 1473}, 1.1, 0.1);
        at({599}, 0.95, 0.1);
        at({601}, 1.15, 0.1);
        at({605}, 1.25, 0.1);
        at({736}, 0.8, 0.1);
        at({927}, 1.3, 6, true);
        at({1106}, 1.3, 4.4, true, 0.85);
        at({1533}, 1.2, 0.1);
        at({1728}, 1.35, 6, true, 0.75);
        return t;
    }();
    return table;
}

const std::vector<StepZoom>& hisFaultZooms() {
    static const std::vector<StepZoom> table = {
        {144, 1, 0.1, false, 0},   {149, 1.3, 0.1, false, 0}, {155, 1.6, 0.1, false, 0},
        {160, 0.8, 0.1, false, 0}, {415, 1, 0.4, false, 0},   {608, 1, 0.4, false, 0},
        {544, 1.2, 0.4, false, 0}, {672, 0.8, 0.4, false, 0}, {927, 1.7, 20, true, 0.8},
        {1359, 1, 1, true, 1},     {1375, 0.8, 0.1, true, 0.8}, {1423, 1.3, 4, true, 0.8},
    };
    return table;
}

// The loop goes on after a match, so two rows with the same step would both start a tween.
void runZooms(PlayState& s, const std::vector<StepZoom>& table, int step) {
    for (const StepZoom& z : table) {
        if (z.step != step) continue;
        s.tweenCamera(z.zoom, z.seconds, z.cubeIn ? EaseFunction(FlxEase::cubeIn) : EaseFunction(FlxEase::linear));
        // Takes effect at once, not at the tween's end: at step 1106 of "ablaze" the camera heads
        // for 1.3 over 4.4 seconds while defaultCamZoom is already 0.85.
        if (z.afterZoom > 0) s.defaultCamZoom = z.afterZoom;
    }
}

// Without a text the previous wording stays, so a hidden line can be brought back unchanged.
void showSubtitle(PlayState& s, bool visible, const char* text = nullptr) {
    if (!s.subs) return;
    if (text) s.subs->setText(text);
    s.subs->visible = visible;
}

TweenOptions whenDone(TweenCallback onComplete) {
    TweenOptions options;
    options.onComplete = std::move(onComplete);
    return options;
}

// A null sprite skips the callback too, so nothing chained to the fade runs in that case.
void fadeTo(const Ref<FlxSprite>& sprite, double alpha, double seconds, TweenCallback onComplete = nullptr) {
    if (sprite) FlxTween::tween(sprite, {{"alpha", alpha}}, seconds, whenDone(std::move(onComplete)));
}

// Step 1143: the white picture flashes in and out, then leaves the screen.
void whiteFlash(PlayState& s) {
    // The second fade is started by the end of the first, because both drive the same alpha; the
    // picture leaves 0.4 seconds after the step. Each stage locks the state anew, since it may be
    // gone by then.
    WeakRef<PlayState> weak = s.weakSelf<PlayState>();
    fadeTo(s.white, 1, 0.2, [weak](const Ref<FlxTween>&) {
        Ref<PlayState> state = weak.lock();
        if (!state) return;
        fadeTo(state->white, 0, 0.2, [weak](const Ref<FlxTween>&) {
            if (Ref<PlayState> owner = weak.lock(); owner && owner->white) owner->remove(owner->white);
        });
    });
}

void hammertimeStep(PlayState& s, int step) {
    switch (step) {
        case 608:
            showSubtitle(s, true);
            fadeTo(s.balck, 1, 2);
            break;
        case 640:
            showSubtitle(s, false);
            fadeTo(s.balck, 0, 0.2);
            break;
        case 1100: showSubtitle(s, true, "I'm-a 'bout to put you 25 meters under!"); break;
        case 1143:
            // No text is passed, so the sentence set at step 1100 and hidden at 1130 shows again
            // until step 1216 replaces it.
            showSubtitle(s, true);
            whiteFlash(s);
            break;
        case 1216: showSubtitle(s, true, "Ahh, that was so cute..."); break;
        case 1240: showSubtitle(s, true, "You can't jump like-a me, kiddo."); break;
        case 1130:
        case 1232:
        case 1264: showSubtitle(s, false); break;
        default: break;
    }
}

// Packs the channels as 0xAARRGGBB with full alpha, so 144, 25, 90 becomes 0xFF90195A. Clamping
// keeps a value outside 0 to 255 from spilling into the neighbouring channel.
unsigned int opaque(int red, int green, int blue) {
    auto channel = [](int v) { return static_cast<unsigned int>(std::clamp(v, 0, 255)); };
    return 0xFF000000u | (channel(red) << 16) | (channel(green) << 8) | channel(blue);
}

}  // namespace

// Songs are matched by lower-cased title, and other songs pass through without effect. It should
// run once for each step, since a repeated call on the same step would start the same tweens
// again.
void PlayState::songStepEffects() {
    const std::string song = StringTools::toLowerCase(curSong);
    if (song == "ablaze") runZooms(*this, ablazeZooms(), curStep);
    else if (song == "his fault") {
        runZooms(*this, hisFaultZooms(), curStep);
        if (curStep == 1183) tweenStrumLineNotes();
    } else if (song == "hammertime") hammertimeStep(*this, curStep);
}

void PlayState::tvLineSpawn() {
    alreadyMoving = true;
    if (!line) return;
    WeakRef<PlayState> weak = weakSelf<PlayState>();
    // The x target is the line's own position, so it moves only vertically: from y 900 it ends at
    // -200 after 8 seconds. alreadyMoving stays true until then.
    FlxTween::tween(line, {{"x", line->x}, {"y", line->y - 1100}}, 8, whenDone([weak](const Ref<FlxTween>&) {
                        if (Ref<PlayState> state = weak.lock()) state->alreadyMoving = false;
                    }));
}

// Each picture has a life of its own: it fades in, waits until 5 seconds have passed, fades out
// for 1 second and is destroyed. Its timers hold state and picture weakly, so they don't keep
// either alive.
void PlayState::spawnRandomImages() {
    // A draw of 0.6 gives floor(2.4) + 3 = 5 pictures; there are at least 3.
    const int count = static_cast<int>(std::floor(FlxG::random->float_(0, 1) * 4)) + 3;
    WeakRef<PlayState> weak = weakSelf<PlayState>();
    for (int i = 0; i < count; ++i) {
        // Shared by the drain and the cleanup, which both run long after this loop pass has ended,
        // hence the shared pointer.
        auto active = std::make_shared<bool>(false);
        auto picture = makeRef<FlxSprite>(0, 0);
        picture->loadGraphic(Paths::image("poisonnote"));
        // Between half and one and a half times the picture's own size.
        const double scale = FlxG::random->float_(0, 1) + 0.5;
        picture->scale->set(scale, scale);
        picture->x = FlxG::random->float_(0, 1) * FlxG::width;
        picture->y = FlxG::random->float_(0, 1) * FlxG::height;
        picture->setAlpha(0);
        if (poisonGroup) poisonGroup->add(picture);
        if (healthBar) {
            // Without dad this is an empty temporary, which the const reference keeps alive; at()
            // then answers 0 for each missing channel, giving black.
            const std::vector<int>& rgb = dad ? dad->healthColorArray : std::vector<int>{};
            auto at = [&rgb](std::size_t k) { return k < rgb.size() ? rgb[k] : 0; };
            // The first colour is the empty side of the bar, the second the filled side. It stays
            // until a leaving picture calls reloadHealthBarColors.
            healthBar->createFilledBar(opaque(at(0), at(1), at(2)), opaque(144, 25, 90));
            healthBar->updateBar();
        }
        *active = true;
        fadeTo(picture, 1, 0.2);

        // While the picture shows it drains a little health every second.
        Ref<FlxTimer> drain = makeRef<FlxTimer>()->start(
            1,
            [weak, active](const Ref<FlxTimer>&) {
                // The loop count of 0 repeats this timer until it is cancelled, which the cleanup
                // below does. Every picture has its own drain, so five pictures together take 0.05
                // health a second.
                if (Ref<PlayState> state = weak.lock(); state && *active) state->health -= 0.01;
            },
            0);
        WeakRef<FlxTimer> weakDrain = drain;
        WeakRef<FlxSprite> weakPicture = picture;
        makeRef<FlxTimer>()->start(5, [weak, active, weakDrain, weakPicture](const Ref<FlxTimer>&) {
            fadeTo(weakPicture.lock(), 0, 1, [weak, active, weakDrain, weakPicture](const Ref<FlxTween>&) {
                // The picture leaves for good: its drain stops, it leaves the
                // group, then it goes.
                if (Ref<FlxTimer> timer = weakDrain.lock()) timer->cancel();
                // State and picture are looked up separately, so the picture is still destroyed
                // when the state has gone, and the bar's colours still return when the picture
                // has.
                Ref<PlayState> state = weak.lock();
                Ref<FlxSprite> gone = weakPicture.lock();
                if (state && state->poisonGroup && gone) state->poisonGroup->remove(gone, true);
                if (gone) gone->destroy();
                if (state) state->reloadHealthBarColors();
                *active = false;
            });
        });
    }
}

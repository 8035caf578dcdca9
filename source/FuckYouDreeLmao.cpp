/*
 * Shows one page image and a page counter. create builds both for the first page, update turns key
 * presses into calls of changeImage, and changeImage moves curImage, the image and the counter
 * text together. curImage counts from 0, while image keys and the counter count from 1. create has
 * to run before changeImage, which uses both objects without a null check.
 */
#include "FuckYouDreeLmao.h"

#include <algorithm>

#include "ClientPrefs.h"
#include "DiscordClient.h"
#include "MainMenuState.h"
#include "Paths.h"
#include "core/ClassBuilder.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/system/FlxSoundFrontEnd.h"
#include "flixel/text/FlxText.h"

REFLECT_CLASS(FuckYouDreeLmao, "FuckYouDreeLmao", MusicBeatState) {
    c.field("curImage", &FuckYouDreeLmao::curImage);
    c.field("number", &FuckYouDreeLmao::number);
    c.field("sprGallery", &FuckYouDreeLmao::sprGallery);
    c.method("changeImage", &FuckYouDreeLmao::changeImage, {0});
    c.staticMethod("clamp", [](int value, int min, int max) { return FuckYouDreeLmao::clamp(value, min, max); });
}

namespace {

constexpr double PAGE_SCALE = 0.8;

}  // namespace

int FuckYouDreeLmao::clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

std::string FuckYouDreeLmao::pageKey(int page) { return "manual-fuckyoudree/Page" + std::to_string(page); }

void FuckYouDreeLmao::create() {
    DiscordClient::changePresence("Die", std::nullopt);

    number = makeRef<FlxText>(0, 680, FlxG::width, "1/" + std::to_string(PAGES), 32);
    number->setFormat("VCR OSD Mono", 32, 0xFFFFFFFF, "center", FlxTextBorderStyle::OUTLINE, 0xFF000000);
    number->setBorderSize(3);
    number->screenCenter(FlxAxes::X);
    add(number);

    sprGallery = makeRef<FlxSprite>(0, 0, Paths::image(pageKey(1)));
    sprGallery->antialiasing = ClientPrefs::globalAntialiasing;
    sprGallery->scale->set(PAGE_SCALE, PAGE_SCALE);
    sprGallery->screenCenter();
    add(sprGallery);

    MusicBeatState::create();
}

// Stops at both ends instead of wrapping: on the last page curImage is 16, so +1 gives 17 and is
// clamped back to 16. A change of 0 reloads the current page.
void FuckYouDreeLmao::changeImage(int change) {
    // Computed wide so a script's huge change cannot overflow.
    const long long wanted = static_cast<long long>(curImage) + change;
    curImage = static_cast<int>(std::clamp<long long>(wanted, 0, PAGES - 1));
    sprGallery->loadGraphic(Paths::image(pageKey(curImage + 1)));
    number->setText(std::to_string(curImage + 1) + "/" + std::to_string(PAGES));
    sprGallery->scale->set(PAGE_SCALE, PAGE_SCALE);
    // Centring has to follow the load, because the sprite takes its size from the new image.
    sprGallery->screenCenter();
}

void FuckYouDreeLmao::update(double elapsed) {
    MusicBeatState::update(elapsed);
    Ref<Controls> input = controls();
    if (!input) return;
    if (input->UI_LEFT_P()) {
        changeImage(-1);
        FlxG::sound->play(Paths::sound("scrollMenu"));
    }
    // Not an else branch: with both keys pressed on page 1, LEFT stays at 0 and RIGHT then moves
    // to page 2.
    if (input->UI_RIGHT_P()) {
        changeImage(1);
        FlxG::sound->play(Paths::sound("scrollMenu"));
    }
    if (input->BACK()) {
        FlxG::sound->play(Paths::sound("cancelMenu"));
        MusicBeatState::switchState(makeRef<MainMenuState>());
    }
}

Ref<FlxState> FuckYouDreeLmao::newInstance() const { return makeRef<FuckYouDreeLmao>(); }

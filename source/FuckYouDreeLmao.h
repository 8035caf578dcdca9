#pragma once
// The booklet viewer: the manual's 17 pages one at a time at 80 % of their
// size, with a page counter; LEFT and RIGHT turn the pages, BACK returns to
// the main menu.
#include <string>

#include "MusicBeatState.h"

class FlxSprite;
class FlxText;

class FuckYouDreeLmao : public MusicBeatState {
public:
    REFLECTED_CLASS()

    static constexpr int PAGES = 17;

    int curImage = 0;
    Ref<FlxText> number;
    Ref<FlxSprite> sprGallery;

    FuckYouDreeLmao() = default;

    void create() override;
    void update(double elapsed) override;
    Ref<FlxState> newInstance() const override;

    void changeImage(int change = 0);
    static int clamp(int value, int min, int max);

    // The image key of a page, counted from 1.
    static std::string pageKey(int page);
};

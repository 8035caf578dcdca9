#pragma once
// A small confirmation overlay: a question on a grey rounded panel with two
// mouse buttons. Each button runs its action (when given) and closes the
// overlay. With goAnyway set the overlay confirms as soon as it opens and
// shows nothing.
#include <functional>
#include <string>

#include "MusicBeatSubstate.h"

class FlxButton;
class FlxSprite;

class Prompt : public MusicBeatSubstate {
public:
    REFLECTED_CLASS()

    using Action = std::function<void()>;

    int selected = 0;
    Action okc;
    Action cancelc;
    std::string theText;
    bool goAnyway = false;
    Ref<FlxSprite> panel;
    Ref<FlxSprite> panelbg;
    Ref<FlxButton> buttonAccept;
    Ref<FlxButton> buttonNo;
    int cornerSize = 10;

    explicit Prompt(const std::string& promptText = "", int defaultSelected = 0, Action okCallback = nullptr,
                    Action cancelCallback = nullptr, bool acceptOnDefault = false,
                    const std::string& option1 = "OK", const std::string& option2 = "CANCEL");
    ~Prompt() override;

    void create() override;
    void destroy() override;

    // Gives the sprite a width × height panel of colour with rounded corners.
    void makeSelectorGraphic(const Ref<FlxSprite>& sprite, int width, int height, unsigned int color);
    // Draws the rounded edge into one (already cleared) corner of the sprite.
    void drawCircleCornerOnSelector(const Ref<FlxSprite>& sprite, bool flipX, bool flipY, unsigned int color);

private:
    void choose(const Action& action);
    void disconnectButtons();
};

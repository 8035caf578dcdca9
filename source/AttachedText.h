#pragma once
// An Alphabet that follows another sprite at a fixed offset, optionally
// taking its visibility and alpha (the option pages' value texts).
#include <string>

#include "Alphabet.h"

class AttachedText : public Alphabet {
public:
    REFLECTED_CLASS()

    double offsetX = 0;
    double offsetY = 0;
    Ref<FlxSprite> sprTracker;
    bool copyVisible = true;
    bool copyAlpha = true;

    explicit AttachedText(const std::string& text = "", double offsetX = 0, double offsetY = 0, bool bold = false,
                          double scale = 1);

    void update(double elapsed) override;
    void destroy() override;
};

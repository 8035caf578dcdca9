/*
 * An Alphabet, built in full at once, that moves to its tracker's position plus the offset before
 * each base update.
 */
#include "AttachedText.h"

#include "core/ClassBuilder.h"

// The offset is only stored here; the text stays at 0, 0 until an update finds a tracker.
AttachedText::AttachedText(const std::string& newText, double x, double y, bool bold, double scale)
    : Alphabet(0, 0, newText, bold, false, 0.05, scale), offsetX(x), offsetY(y) {
    // As a menu item, Alphabet::update would ease the text away from the tracked position.
    isMenuItem = false;
}

void AttachedText::update(double elapsed) {
    if (sprTracker) {
        setPosition(sprTracker->x + offsetX, sprTracker->y + offsetY);
        if (copyVisible) visible = sprTracker->visible;
        if (copyAlpha) setAlpha(sprTracker->alpha());
    }
    Alphabet::update(elapsed);
}

void AttachedText::destroy() {
    sprTracker = nullptr;
    Alphabet::destroy();
}

REFLECT_CLASS(AttachedText, "AttachedText", Alphabet) {
    c.noFactory();
    c.field("offsetX", &AttachedText::offsetX);
    c.field("offsetY", &AttachedText::offsetY);
    c.field("sprTracker", &AttachedText::sprTracker);
    c.field("copyVisible", &AttachedText::copyVisible);
    c.field("copyAlpha", &AttachedText::copyAlpha);
}

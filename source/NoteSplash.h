#pragma once
// The short burst drawn over a receptor when a note is hit well. Pooled by
// its creator: set up at a receptor with a sheet and a colour shift, it plays
// one of two variants of its lane's burst at 22 to 26 frames per second and
// kills itself once the animation has finished.
#include <string>

#include "flixel/FlxSprite.h"
#include "flixel/group/FlxTypedGroup.h"

class ColorSwap;
class Note;

class NoteSplash : public FlxSprite {
public:
    REFLECTED_CLASS()

    Ref<ColorSwap> colorSwap;
    // For scripts; the splash never reads it.
    std::string idleAnim;
    // Image key of the sheet whose animations are loaded.
    std::string textureLoaded;

    explicit NoteSplash(double x = 0, double y = 0, int note = 0);

    void loadAnims(const std::string& skin);
    void setupNoteSplash(double x, double y, int note = 0, const std::string& texture = "", double hueColor = 0,
                         double satColor = 0, double brtColor = 0);

    void update(double elapsed) override;

    // The chart's "splashSkin", else "noteSplashes".
    static std::string chartSkin();

    // Sets up a splash of the group's pool at (x, y) for lane data and adds
    // it: with the note's own sheet and colour shift, or without a note with
    // the chart's sheet and the lane's arrow colours. Nothing without a group.
    static void spawnInto(const Ref<FlxTypedGroup<NoteSplash>>& group, double x, double y, int data,
                          const Ref<Note>& note);
};

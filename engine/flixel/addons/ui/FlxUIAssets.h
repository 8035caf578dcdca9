#pragma once
// The widgets' built-in images. The ids beginning "flixel/" are the engine's
// own files below assets/engine/; an image that cannot be read is replaced by
// a flat face drawn here (traced once, by the image loader).
#include <cstdint>
#include <string>

#include "core/Ref.h"

class BitmapData;

class FlxUIAssets {
public:
    static constexpr const char* IMG_BOX = "flixel/flixel-ui/img/box.png";
    static constexpr const char* IMG_DROPDOWN_MARK = "flixel/flixel-ui/img/dropdown_mark.png";
    static constexpr const char* IMG_BUTTON_THIN = "flixel/flixel-ui/img/button_thin.png";
    static constexpr const char* IMG_INVIS = "flixel/flixel-ui/img/invis.png";
    static constexpr const char* IMG_HILIGHT = "flixel/flixel-ui/img/hilight.png";
    static constexpr const char* IMG_BUTTON = "flixel/flixel-ui/img/button.png";
    static constexpr const char* IMG_CHECK_BOX = "flixel/flixel-ui/img/check_box.png";
    static constexpr const char* IMG_CHECK_MARK = "flixel/flixel-ui/img/check_mark.png";
    static constexpr const char* IMG_BUTTON_PLUS = "flixel/flixel-ui/img/button_plus.png";
    static constexpr const char* IMG_BUTTON_MINUS = "flixel/flixel-ui/img/button_minus.png";
    static constexpr const char* IMG_TAB = "flixel/flixel-ui/img/tab.png";
    static constexpr const char* IMG_TAB_BACK = "flixel/flixel-ui/img/tab_back.png";

    // The pixels of an image id (shared: do not draw into them). Never null:
    // a missing image gives a flat face of the size and frames that image
    // has, made once and kept for the run.
    static Ref<BitmapData> bitmap(const std::string& id);

    // A flat face: fill inside a 1-pixel border, `frames` faces stacked.
    static Ref<BitmapData> flatFace(int width, int height, int frames, std::uint32_t fill, std::uint32_t border);
};

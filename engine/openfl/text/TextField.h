#pragma once
// A display-list text (the frame-rate overlay): a default format, the text
// and its colour; the rendered text is cached until one of them changes.
#include <string>

#include "openfl/DisplayObject.h"

class BitmapData;

struct TextFormat {
    // A font file, a registered family, or "_sans" (the default sans font).
    std::string font = "_sans";
    int size = 12;
    unsigned int color = 0x000000;
    TextFormat() = default;
    TextFormat(std::string font, int size = 12, unsigned int color = 0) : font(std::move(font)), size(size), color(color) {}
};

enum class TextFieldAutoSize { NONE, LEFT, CENTER, RIGHT };

class TextField : public DisplayObject {
public:
    TextFormat defaultTextFormat;
    std::string text;
    // RGB; replaces the format's colour when set.
    unsigned int textColor = 0x000000;
    TextFieldAutoSize autoSize = TextFieldAutoSize::NONE;
    bool multiline = false;
    bool selectable = true;
    bool mouseEnabled = true;

    TextField() = default;

    void setTextColor(unsigned int rgb) {
        textColor = rgb;
        colorSet_ = true;
    }
    // Size of the rendered text box.
    double width() const;
    double height() const;

    void collectChildren(const Matrix& world, const ColorTransform& color, std::vector<DisplayNode>& out) const override;

private:
    // Renders again when the text or format changed.
    const Ref<BitmapData>& rendered() const;
    bool colorSet_ = false;
    mutable Ref<BitmapData> cache_;
    mutable std::string cachedKey_;
};

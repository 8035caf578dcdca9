#pragma once
// A 32-bit ARGB colour (alpha in the top byte). A plain value: it converts to
// and from its 32-bit number, so `sprite.color = 0xFF00FF00` and
// `uint32_t(color)` both work.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class FlxColor {
public:
    static const FlxColor TRANSPARENT;
    static const FlxColor WHITE;
    static const FlxColor GRAY;
    static const FlxColor BLACK;
    static const FlxColor GREEN;
    static const FlxColor LIME;
    static const FlxColor YELLOW;
    static const FlxColor ORANGE;
    static const FlxColor RED;
    static const FlxColor PURPLE;
    static const FlxColor BLUE;
    static const FlxColor BROWN;
    static const FlxColor PINK;
    static const FlxColor MAGENTA;
    static const FlxColor CYAN;

    constexpr FlxColor() = default;
    constexpr FlxColor(std::uint32_t argb) : value(argb) {}
    constexpr operator std::uint32_t() const { return value; }

    // The colour as the signed 32-bit number scripts see.
    constexpr std::int32_t toInt() const { return static_cast<std::int32_t>(value); }

    // Channels 0..255 are clamped into range; each channel in 0..1 is scaled
    // to 0..255 and rounded (halves up).
    static FlxColor fromRGB(int red, int green, int blue, int alpha = 255);
    static FlxColor fromRGBFloat(double red, double green, double blue, double alpha = 1);
    // Hue in degrees (wrapped into 0..360), the rest in 0..1.
    static FlxColor fromHSB(double hue, double saturation, double brightness, double alpha = 1);
    static FlxColor fromHSL(double hue, double saturation, double lightness, double alpha = 1);
    // "#RRGGBB", "#AARRGGBB", "0xRRGGBB", "0xAARRGGBB" (six digits are opaque)
    // or a constant's name ("red", "White"); nothing for anything else.
    static std::optional<FlxColor> fromString(std::string_view text);

    // Channel by channel from `from` to `to`, rounded halves up.
    static FlxColor interpolate(FlxColor from, FlxColor to, double factor = 0.5);

    constexpr int red() const { return static_cast<int>((value >> 16) & 0xFF); }
    constexpr int green() const { return static_cast<int>((value >> 8) & 0xFF); }
    constexpr int blue() const { return static_cast<int>(value & 0xFF); }
    constexpr int alpha() const { return static_cast<int>((value >> 24) & 0xFF); }
    void setRed(int channel) { setChannel(16, channel); }
    void setGreen(int channel) { setChannel(8, channel); }
    void setBlue(int channel) { setChannel(0, channel); }
    void setAlpha(int channel) { setChannel(24, channel); }

    double redFloat() const { return red() / 255.0; }
    double greenFloat() const { return green() / 255.0; }
    double blueFloat() const { return blue() / 255.0; }
    double alphaFloat() const { return alpha() / 255.0; }
    void setRedFloat(double channel) { setRed(channelFromFloat(channel)); }
    void setGreenFloat(double channel) { setGreen(channelFromFloat(channel)); }
    void setBlueFloat(double channel) { setBlue(channelFromFloat(channel)); }
    void setAlphaFloat(double channel) { setAlpha(channelFromFloat(channel)); }

    // Hue in degrees 0..360; saturation, brightness and lightness in 0..1.
    double hue() const;
    double saturation() const;
    double brightness() const;
    double lightness() const;

    // The colour with its alpha channel set to 255.
    FlxColor opaque() const { return FlxColor(value | 0xFF000000u); }

    // "0xAARRGGBB", or "#RRGGBB" without alpha.
    std::string toHexString(bool withAlpha = true, bool withPrefix = true) const;

    std::uint32_t value = 0;

private:
    static int channelFromFloat(double channel);
    void setChannel(int shift, int channel);
};

inline constexpr FlxColor FlxColor::TRANSPARENT{0x00000000u};
inline constexpr FlxColor FlxColor::WHITE{0xFFFFFFFFu};
inline constexpr FlxColor FlxColor::GRAY{0xFF808080u};
inline constexpr FlxColor FlxColor::BLACK{0xFF000000u};
inline constexpr FlxColor FlxColor::GREEN{0xFF008000u};
inline constexpr FlxColor FlxColor::LIME{0xFF00FF00u};
inline constexpr FlxColor FlxColor::YELLOW{0xFFFFFF00u};
inline constexpr FlxColor FlxColor::ORANGE{0xFFFFA500u};
inline constexpr FlxColor FlxColor::RED{0xFFFF0000u};
inline constexpr FlxColor FlxColor::PURPLE{0xFF800080u};
inline constexpr FlxColor FlxColor::BLUE{0xFF0000FFu};
inline constexpr FlxColor FlxColor::BROWN{0xFF8B4513u};
inline constexpr FlxColor FlxColor::PINK{0xFFFFC0CBu};
inline constexpr FlxColor FlxColor::MAGENTA{0xFFFF00FFu};
inline constexpr FlxColor FlxColor::CYAN{0xFF00FFFFu};

#pragma once
// A parsed texture-atlas export: symbol records by name, sheet rectangles by
// name, the sheet bitmap, the frame rate and a pool of idle symbol objects.
// Records stay generic JSON values, shared by every symbol object built on
// them, so the loader's rewrites and the frame maps are made once per record.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Object.h"
#include "core/Value.h"

class BitmapData;
class SpriteMovieClip;
class SpriteSymbol;

class SpriteAnimationLibrary : public Object {
public:
    static constexpr const char* BITMAP_SYMBOL_NAME = "___atlas_sprite___";
    // The identity matrix record shared by every rewritten sprite instance.
    static Value STD_MATRIX3D_DATA();

    // The frames of all timelines of one export together (the sum of their
    // keyframes' durations): past this the export is refused, so a file of
    // many long keyframes cannot ask for millions of frame slots.
    static constexpr std::int64_t MAX_EXPORT_FRAMES = 262144;

    double frameRate = 24;
    // The sum of the durations of the keyframes read so far.
    std::int64_t timelineFrames = 0;
    std::map<std::string, Value> _atlas;
    std::map<std::string, Value> _symbolData;
    std::map<std::string, std::vector<Ref<SpriteSymbol>>> _symbolPool;
    std::string _defaultSymbolName;
    Ref<BitmapData> _texture;
    bool smoothing = true;

    SpriteAnimationLibrary(const Value& data, const Value& atlas, Ref<BitmapData> texture);

    bool hasAnimation(const std::string& name) const { return hasSymbol(name); }
    // Throws std::invalid_argument "Symbol not found: <name>".
    Ref<SpriteMovieClip> createAnimation(bool noAntialiasing = false,
                                         const std::optional<std::string>& name = std::nullopt);
    std::vector<std::string> getAnimationNames(const std::string& prefix = "") const;
    Value getSpriteData(const std::string& name) const;
    bool hasSymbol(const std::string& name) const { return _symbolData.count(name) != 0; }
    Ref<SpriteSymbol> getSymbol(const std::string& name);
    void putSymbol(const Ref<SpriteSymbol>& symbol);
    std::vector<Ref<SpriteSymbol>>& getSymbolPool(const std::string& name) { return _symbolPool[name]; }

    void parseAnimationData(const Value& data);
    Value preprocessSymbolData(const Value& symbol);
    void parseAtlasData(const Value& atlas);
    Value getSymbolData(const std::string& name) const;
};

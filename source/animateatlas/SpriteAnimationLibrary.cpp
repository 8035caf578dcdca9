/*
 * Turns the parsed JSON of an export into tables looked up by name, and hands out the symbol
 * objects built from them. The constructor rewrites each symbol record in place, so that composing
 * code meets one kind of element and layers in drawing order, and then indexes the sheet
 * rectangles. createAnimation takes the top symbol through getSymbol, and the symbols themselves
 * call getSymbol and putSymbol while they compose. Idle symbols wait in a pool per name, so one
 * object serves many frames.
 */
#include "animateatlas/SpriteAnimationLibrary.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "animateatlas/SpriteMovieClip.h"
#include "animateatlas/SpriteSymbol.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 127 have where char is signed.
std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Rewrites a sheet-piece element into an instance of the bitmap pseudo-symbol.
Value spriteElementAsInstance(const Value& spriteInstance) {
    // The pseudo-symbol has one frame, so firstFrame 0 with "loop" keeps it on frame 0 at any age:
    // wrap(5, 1) is 0. The "bitmap" entry is what SpriteSymbol::setBitmap later reads.
    auto instance = makeRef<ValueRecord>();
    instance->set("SYMBOL_name", SpriteAnimationLibrary::BITMAP_SYMBOL_NAME);
    instance->set("Instance_Name", "InstName");
    instance->set("bitmap", spriteInstance);
    instance->set("symbolType", "graphic");
    instance->set("firstFrame", 0);
    instance->set("loop", "loop");
    auto pivot = makeRef<ValueRecord>();
    pivot->set("x", 0);
    pivot->set("y", 0);
    instance->set("transformationPoint", Value(pivot));
    instance->set("Matrix3D", SpriteAnimationLibrary::STD_MATRIX3D_DATA());
    auto element = makeRef<ValueRecord>();
    element->set("SYMBOL_Instance", Value(instance));
    return Value(element);
}

}  // namespace

Value SpriteAnimationLibrary::STD_MATRIX3D_DATA() {
    static const Value identity = [] {
        auto record = makeRef<ValueRecord>();
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                record->set("m" + std::to_string(row) + std::to_string(col), row == col ? 1 : 0);
        return Value(record);
    }();
    return identity;
}

SpriteAnimationLibrary::SpriteAnimationLibrary(const Value& data, const Value& atlas, Ref<BitmapData> texture)
    : _texture(std::move(texture)) {
    parseAnimationData(data);
    parseAtlasData(atlas);
}

Ref<SpriteMovieClip> SpriteAnimationLibrary::createAnimation(bool noAntialiasing,
                                                             const std::optional<std::string>& name) {
    // Set before getSymbol, which copies the flag into each symbol it builds, nested ones
    // included.
    smoothing = !noAntialiasing;
    const std::string symbolName = name.value_or(_defaultSymbolName);
    if (!hasSymbol(symbolName)) throw std::invalid_argument("Symbol not found: " + symbolName);
    return SpriteMovieClip::create(getSymbol(symbolName), self<SpriteAnimationLibrary>());
}

std::vector<std::string> SpriteAnimationLibrary::getAnimationNames(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& [name, record] : _symbolData) {
        if (name == BITMAP_SYMBOL_NAME) continue;
        // An empty prefix matches every name, and a name shorter than the prefix never matches.
        if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
    }
    // The map yields names in byte order and the stable sort keeps that order for names differing
    // only in case, so "Run" stays before "run".
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return lowerCase(a) < lowerCase(b); });
    return names;
}

Value SpriteAnimationLibrary::getSpriteData(const std::string& name) const {
    auto found = _atlas.find(name);
    return found == _atlas.end() ? Value() : found->second;
}

Ref<SpriteSymbol> SpriteAnimationLibrary::getSymbol(const std::string& name) {
    // Asking for the pool creates an empty one on first use. A pooled symbol comes out as
    // putSymbol left it, on frame 0 with an identity matrix.
    auto& pool = getSymbolPool(name);
    if (!pool.empty()) {
        Ref<SpriteSymbol> symbol = pool.back();
        pool.pop_back();
        return symbol;
    }
    auto symbol = SpriteSymbol::create(getSymbolData(name), self<SpriteAnimationLibrary>(), _texture);
    symbol->smoothing = smoothing;
    return symbol;
}

void SpriteAnimationLibrary::putSymbol(const Ref<SpriteSymbol>& symbol) {
    if (!symbol) return;
    // The reset marks the symbol as not composed, so setCurrentFrame(0) below rebuilds its
    // children even if it already stood on frame 0. Callers detach the symbol from its parent
    // first.
    symbol->reset();
    getSymbolPool(symbol->symbolName()).push_back(symbol);
    symbol->setCurrentFrame(0);
}

void SpriteAnimationLibrary::parseAnimationData(const Value& data) {
    const double rate = data.get("metadata").getFloat("framerate", 0);
    // A missing, zero or negative rate becomes 24.
    frameRate = rate > 0 ? rate : 24;
    _symbolData.clear();
    if (ArrayRef symbols = data.get("SYMBOL_DICTIONARY").getArray("Symbols")) {
        for (const Value& symbol : symbols->items)
            _symbolData[symbol.getString("SYMBOL_name")] = preprocessSymbolData(symbol);
    }
    // The main timeline is stored after the dictionary, so it wins over an entry of the same name.
    const Value main = preprocessSymbolData(data.get("ANIMATION"));
    _defaultSymbolName = main.getString("SYMBOL_name");
    _symbolData[_defaultSymbolName] = main;

    // With an empty layer list update() visits no layer, so the bitmap that setBitmap adds as a
    // child is never trimmed as surplus.
    auto timeline = makeRef<ValueRecord>();
    timeline->set("LAYERS", Value(makeRef<ValueArray>()));
    auto bitmapSymbol = makeRef<ValueRecord>();
    bitmapSymbol->set("SYMBOL_name", BITMAP_SYMBOL_NAME);
    bitmapSymbol->set("TIMELINE", Value(timeline));
    _symbolData[BITMAP_SYMBOL_NAME] = Value(bitmapSymbol);
}

Value SpriteAnimationLibrary::preprocessSymbolData(const Value& symbol) {
    RecordRef timeline = symbol.getRecord("TIMELINE");
    if (!timeline) return symbol;
    ArrayRef layers = Value(timeline).getArray("LAYERS");
    // The records are changed in place, so the mark stops a second pass from turning the layers
    // back. After the reversal the layer listed first is added last and is drawn on top.
    if (!timeline->get("sortedForRender").asBool()) {
        timeline->set("sortedForRender", true);
        if (layers) std::reverse(layers->items.begin(), layers->items.end());
    }
    if (!layers) return symbol;
    for (const Value& layer : layers->items) {
        ArrayRef frames = layer.getArray("Frames");
        if (!frames) continue;
        for (const Value& frame : frames->items) {
            ArrayRef elements = frame.getArray("elements");
            if (!elements) continue;
            for (Value& element : elements->items) {
                // The sprite value is stored in the new record before the assignment replaces the
                // element it came from. A rewritten element has no such entry, so a repeated pass
                // leaves it alone.
                const Value& sprite = element.get("ATLAS_SPRITE_instance");
                if (!sprite.isNull()) element = spriteElementAsInstance(sprite);
            }
        }
    }
    return symbol;
}

void SpriteAnimationLibrary::parseAtlasData(const Value& atlas) {
    _atlas.clear();
    ArrayRef sprites = atlas.get("ATLAS").getArray("SPRITES");
    if (!sprites) return;
    for (const Value& entry : sprites->items) {
        const Value& sprite = entry.get("SPRITE");
        // A name may be a JSON number, so its text form is the key. SpriteSymbol::setBitmap
        // converts names the same way, and the two must stay alike for lookups to match. For
        // duplicate names the last rectangle wins.
        const Value& name = sprite.get("name");
        _atlas[name.isString() ? name.asString() : name.toString()] = sprite;
    }
}

Value SpriteAnimationLibrary::getSymbolData(const std::string& name) const {
    auto found = _symbolData.find(name);
    return found == _symbolData.end() ? Value() : found->second;
}

/*
 * Assembles small texture-atlas exports as JSON text and turns them into a SpriteAnimationLibrary
 * with a sheet painted in memory. The text helpers nest: elements go into keyframe, keyframes into
 * layer, layers into symbol, and symbols into animation, whose text library() parses. Lists are
 * passed as ready text, so the caller puts the commas between entries. Names are pasted in as they
 * are and must not need JSON escaping.
 */
#pragma once
// Tiny made-up texture-atlas exports, written as JSON text by the tests.
#include <gtest/gtest.h>

#include <string>

#include "animateatlas/SpriteAnimationLibrary.h"
#include "core/Json.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"
#include "openfl/display/BitmapData.h"

namespace atlasfixture {

// EXPECT rather than ASSERT, as gtest's ASSERT needs a function that returns void. Bad text marks
// the test as failed and prints it, but the caller still goes on with the value.
inline Value parse(const std::string& text) {
    Json::Result result = Json::parse(text);
    EXPECT_TRUE(result.ok()) << text;
    return result.value;
}

// A symbol record: name and its layers' JSON (top layer first, as in files).
inline std::string symbol(const std::string& name, const std::string& layers) {
    return R"({"SYMBOL_name":")" + name + R"(","TIMELINE":{"LAYERS":[)" + layers + "]}}";
}

inline std::string layer(const std::string& name, const std::string& frames) {
    return R"({"Layer_name":")" + name + R"(","Frames":[)" + frames + "]}";
}

inline std::string keyframe(int index, int duration, const std::string& elements, const std::string& label = "") {
    std::string text = R"({"index":)" + std::to_string(index) + R"(,"duration":)" + std::to_string(duration);
    // An empty label leaves the key out altogether, which is not the same as a keyframe with an
    // empty name.
    if (!label.empty()) text += R"(,"name":")" + label + "\"";
    return text + R"(,"elements":[)" + elements + "]}";
}

inline std::string matrix(double tx = 0, double ty = 0) {
    // No turn or scaling, only a move, which sits in m30 and m31.
    return R"({"m00":1,"m01":0,"m10":0,"m11":1,"m30":)" + std::to_string(tx) + R"(,"m31":)" + std::to_string(ty) +
           "}";
}

// An instance of a symbol; extra is appended inside the record (",\"loop\":...").
inline std::string instance(const std::string& name, const std::string& extra = "", double tx = 0, double ty = 0) {
    return R"({"SYMBOL_Instance":{"SYMBOL_name":")" + name + R"(","Matrix3D":)" + matrix(tx, ty) + extra + "}}";
}

inline std::string spriteElement(const std::string& name, double x = 0, double y = 0) {
    return R"({"ATLAS_SPRITE_instance":{"name":")" + name + R"(","Position":{"x":)" + std::to_string(x) +
           R"(,"y":)" + std::to_string(y) + "}}}";
}

// main is a whole record such as symbol() returns, while symbols may be empty or hold several
// joined by commas.
inline std::string animation(const std::string& main, const std::string& symbols, const std::string& metadata = "") {
    std::string text = R"({"ANIMATION":)" + main + R"(,"SYMBOL_DICTIONARY":{"Symbols":[)" + symbols + "]}";
    if (!metadata.empty()) text += R"(,"metadata":)" + metadata;
    return text + "}";
}

// Sheet 8 × 4: piece "red" at (0, 0, 4, 4), piece "green" stored turned at (4, 0, 4, 2).
inline std::string spritemap() {
    // The sizes are those on the sheet, so the turned green piece, 4 × 2 there, is 2 × 4 when
    // upright.
    return R"({"ATLAS":{"SPRITES":[)"
           R"({"SPRITE":{"name":"red","x":0,"y":0,"w":4,"h":4,"rotated":false}},)"
           R"({"SPRITE":{"name":"green","x":4,"y":0,"w":4,"h":2,"rotated":true}}]}})";
}

inline Ref<BitmapData> sheet() {
    // Starts fully transparent, and the area below the green piece stays so.
    auto bitmap = makeRef<BitmapData>(8, 4, true, 0);
    bitmap->fillRect(Rectangle(0, 0, 4, 4), 0xFFFF0000);
    bitmap->fillRect(Rectangle(4, 0, 4, 2), 0xFF00FF00);
    return bitmap;
}

// The sheet is the same whatever spritemap is passed, so the rectangles of a custom one should fit
// its 8 × 4 pixels.
inline Ref<SpriteAnimationLibrary> library(const std::string& animationText,
                                           const std::string& spritemapText = spritemap()) {
    return makeRef<SpriteAnimationLibrary>(parse(animationText), parse(spritemapText), sheet());
}

}  // namespace atlasfixture

/*
 * Keeps the text as code points in chars_, and derives from it the UTF-8 text_, the drawn display_
 * and stops_, the x offset of each caret position. Edits change chars_ and caret_ first, then
 * refreshText() rebuilds the rest and scrolls the caret into view. update() handles a mouse press
 * before it applies queued input, so a field that has just gained the focus receives that input.
 * draw() places the text and caret over the box from the current position and scroll. The focus
 * itself is held by FlxUI, not by the field.
 */
#include "flixel/addons/ui/FlxUIInputText.h"

#include <algorithm>
#include <cmath>

#include "flixel/FlxG.h"
#include "flixel/addons/ui/FlxUI.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxMouse.h"
#include "flixel/math/FlxRect.h"
#include "flixel/text/FlxText.h"
#include "openfl/display/BitmapData.h"
#include "render/TextRenderer.h"

namespace {

// Seconds the caret is shown, then hidden.
constexpr double BLINK = 0.5;
constexpr double MAX_WIDTH = 4096;

// Writes one code point as one to four bytes: U+00E9 becomes C3 A9, and U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// One line of text: control characters (line breaks, tabs) do not go in.
std::u32string printable(const std::string& utf8) {
    std::u32string chars = TextRenderer::decodeUtf8(utf8);
    std::erase_if(chars, [](char32_t c) { return c < 0x20 || c == 0x7F; });
    return chars;
}

}  // namespace

// The text is laid out before buildBox(), which takes the box height from the font's line height.
// A width below 1 becomes 150.
FlxUIInputText::FlxUIInputText(double x, double y, double fieldWidth, const std::string& text, int size,
                               unsigned int textColor, unsigned int backgroundColor)
    : FlxSprite(x, y), size_(std::clamp(size, 1, 512)), textColor_(textColor), backgroundColor_(backgroundColor) {
    width = fieldWidth >= 1 ? std::min(fieldWidth, MAX_WIDTH) : 150;
    display_ = makeRef<FlxText>(0, 0, 0, "", size_);
    display_->setColor(textColor_);
    display_->setWordWrap(false);
    caretSprite_ = makeRef<FlxSprite>();
    chars_ = printable(text);
    caret_ = static_cast<int>(chars_.size());
    refreshText();
    buildBox();
}

void FlxUIInputText::buildBox() {
    // One line of the font and the text's gutter, inside the border.
    const int lineHeight = display_->layout().lineHeight > 0 ? display_->layout().lineHeight : size_ + 2;
    const int w = static_cast<int>(std::max(2.0, std::floor(width)));
    const int h = lineHeight + 2 * TextRenderer::GUTTER;
    auto box = makeRef<BitmapData>(w, h, true, 0xFF000000);
    box->fillRect(Rectangle(1, 1, w - 2, h - 2), backgroundColor_);
    loadGraphic(box);
    // The whole-pixel size is stored back, so 150.7 becomes 150 and equals builtWidth_. A later
    // difference means that someone set width, and update() or draw() then rebuilds the box.
    width = w;
    height = h;
    builtWidth_ = width;
    caretSprite_->makeGraphic(1, std::max(1, lineHeight), textColor_, true);
}

void FlxUIInputText::setText(const std::string& text) {
    chars_ = printable(text);
    // The limit counts code points, not bytes of UTF-8.
    if (maxLength > 0 && static_cast<int>(chars_.size()) > maxLength) chars_.resize(static_cast<std::size_t>(maxLength));
    caret_ = std::min(caret_, length());
    refreshText();
}

bool FlxUIInputText::hasFocus() const {
    Ref<FlxBasic> focus = FlxUI::textFocus();
    return focus.get() == this;
}

// Needs the field to be owned by a Ref already, because of shared_from_this(). Giving up the focus
// does nothing when another field holds it, so one field cannot clear another's.
void FlxUIInputText::setHasFocus(bool focus) {
    if (focus) {
        FlxUI::setTextFocus(std::static_pointer_cast<FlxBasic>(shared_from_this()));
        blink_ = 0;
    } else if (hasFocus()) {
        FlxUI::setTextFocus(nullptr);
    }
}

void FlxUIInputText::setCaretIndex(int index) {
    caret_ = std::clamp(index, 0, length());
    blink_ = 0;
    keepCaretInView();
}

// Adds the border pixel and gutter to x, then the caret's stop, less the scroll. With x 100, stop
// 40 and scroll 10 the caret is at 131 plus the gutter.
double FlxUIInputText::caretX() const {
    double stop = stops_.empty() ? 0 : stops_[static_cast<std::size_t>(std::min<int>(caret_, stops_.size() - 1))];
    return x + 1 + TextRenderer::GUTTER + stop - scroll_;
}

void FlxUIInputText::refreshText() {
    text_.clear();
    for (char32_t c : chars_) appendUtf8(text_, c);
    display_->setText(text_);
    display_->caretStops(stops_);
    keepCaretInView();
}

// Scrolls no further than the caret needs. With room 100 and text 250 wide, a caret at 180 moves
// scroll_ from 0 to 80; moving it back to 30 makes scroll_ 30. If the text shrinks to 90, scroll_
// returns to 0.
void FlxUIInputText::keepCaretInView() {
    // The room between the borders, less the text's gutters.
    const double room = std::max(1.0, width - 2 - 2 * TextRenderer::GUTTER - 1);
    const double textWidth = stops_.empty() ? 0 : stops_.back();
    const double at = stops_.empty() ? 0 : stops_[static_cast<std::size_t>(std::min<int>(caret_, stops_.size() - 1))];
    if (at - scroll_ > room) scroll_ = at - room;
    if (at < scroll_) scroll_ = at;
    // No empty room at the right while text is scrolled out on the left.
    scroll_ = std::clamp(scroll_, 0.0, std::max(0.0, textWidth - room));
    if (at - scroll_ > room) scroll_ = at - room;
}

// On a tie the left boundary wins: with stops 0, 10 and 20, a press at 15 gives index 1. With no
// stops the result is 0.
int FlxUIInputText::nearestStop(double localX) const {
    int best = 0;
    double bestDistance = INFINITY;
    for (std::size_t i = 0; i < stops_.size(); ++i) {
        double distance = std::abs(stops_[i] - localX);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Too long a piece is cut, not refused: with maxLength 10 and 8 characters present, a piece of 5
// adds its first 2.
bool FlxUIInputText::insert(const std::u32string& typed) {
    std::u32string piece = typed;
    std::erase_if(piece, [](char32_t c) { return c < 0x20 || c == 0x7F; });
    if (maxLength > 0) {
        // The text may already be longer than the limit if maxLength was lowered later; the room
        // is then 0.
        const int room = std::max(0, maxLength - length());
        if (static_cast<int>(piece.size()) > room) piece.resize(static_cast<std::size_t>(room));
    }
    if (piece.empty()) return false;
    chars_.insert(static_cast<std::size_t>(caret_), piece);
    caret_ += static_cast<int>(piece.size());
    return true;
}

// Runs after chars_ and caret_ have changed. The text is refreshed first so that the receivers get
// the new value.
void FlxUIInputText::edited(const char* action) {
    refreshText();
    blink_ = 0;
    // The receivers may destroy the field: it is kept alive through them.
    Ref<Object> keep = weak_from_this().lock();
    if (callback) {
        // destroy() clears callback, so a copy is run to keep the function alive until it returns.
        auto copy = callback;
        copy(text_, action);
    }
    // text_ is read again here, so if callback replaced the text, the event carries the
    // replacement.
    if (broadcastToFlxUI && !destroyed()) FlxUI::event(CHANGE_EVENT, keep, Value(text_), params);
}

void FlxUIInputText::apply(const FlxUITypedInput& input) {
    if (input.isText) {
        // The character of a CONTROL chord (CONTROL+V) is not text.
        if (input.ctrl) return;
        if (insert(TextRenderer::decodeUtf8(input.text))) edited(INPUT_ACTION);
        return;
    }
    switch (input.key) {
        case FlxKey::BACKSPACE:
            // At the start of the text nothing changes, so no callback or event follows.
            if (caret_ > 0) {
                chars_.erase(static_cast<std::size_t>(caret_ - 1), 1);
                // The caret moves before edited(), which uses it to work out the scroll.
                --caret_;
                edited(BACKSPACE_ACTION);
            }
            break;
        case FlxKey::DELETE:
            if (caret_ < length()) {
                chars_.erase(static_cast<std::size_t>(caret_), 1);
                edited(DELETE_ACTION);
            }
            break;
        case FlxKey::LEFT:
            setCaretIndex(caret_ - 1);
            break;
        case FlxKey::RIGHT:
            setCaretIndex(caret_ + 1);
            break;
        case FlxKey::HOME:
            setCaretIndex(0);
            break;
        case FlxKey::END:
            setCaretIndex(length());
            break;
        case FlxKey::ENTER:
            // Inserts nothing and keeps the focus; the owner may act on it.
            if (callback) {
                Ref<Object> keep = weak_from_this().lock();
                auto copy = callback;
                copy(text_, ENTER_ACTION);
            }
            break;
        default:
            break;
    }
}

void FlxUIInputText::update(double elapsed) {
    FlxSprite::update(elapsed);
    if (width != builtWidth_) buildBox();
    if (FlxG::mouse && visible && FlxG::mouse->justPressed()) {
        double pointerX = 0;
        if (!FlxUI::pressBlocked(*this) && FlxUI::pointerOver(*this, &pointerX)) {
            setHasFocus(true);
            // The reverse of caretX(): taking off the text's left edge and adding the scroll gives
            // an offset comparable with stops_.
            setCaretIndex(nearestStop(pointerX - (x + 1 + TextRenderer::GUTTER) + scroll_));
        } else if (hasFocus()) {
            setHasFocus(false);
        }
    }
    // Without the focus the queue is left untouched for the field that has it.
    if (!hasFocus()) return;
    // An infinite or NaN step would stay in blink_ and keep the caret hidden until the next reset.
    blink_ += std::isfinite(elapsed) ? elapsed : 0;
    // What came in since the last step, in order; an edit's receivers may
    // move the focus or destroy the field.
    reading_.clear();
    // The swap leaves an empty queue behind, so input queued by a receiver waits for a later
    // update and does not disturb this loop.
    std::swap(reading_, FlxUI::typedInput());
    for (const FlxUITypedInput& input : reading_) {
        // Input left over once the focus has gone is dropped, not handed to the next field.
        if (destroyed() || !hasFocus()) break;
        apply(input);
    }
    reading_.clear();
}

void FlxUIInputText::placeParts() {
    // The text moves left by scroll_ while the clip starts at scroll_, so the visible window stays
    // still. With x 100 and scroll 30 the text starts at 71 and its first visible pixel is at 101.
    display_->x = x + 1 - scroll_;
    display_->y = y + 1;
    // Only the part between the borders shows.
    const double room = std::max(1.0, width - 2);
    if (!display_->clipRect) display_->clipRect = makeRef<FlxRect>();
    display_->clipRect->x = scroll_;
    display_->clipRect->y = 0;
    display_->clipRect->width = room;
    display_->clipRect->height = height;
    caretSprite_->x = std::floor(caretX());
    caretSprite_->y = y + 1 + TextRenderer::GUTTER;
    // The text and caret are not group members, so the field's scroll factor, alpha and cameras
    // are copied to them at each draw.
    for (FlxSprite* part : {static_cast<FlxSprite*>(display_.get()), caretSprite_.get()}) {
        part->scrollFactor->set(scrollFactor->x, scrollFactor->y);
        part->setAlpha(alpha());
        if (const auto* own = ownCameras())
            part->setCameras(*own);
        else
            part->clearCameras();
    }
}

void FlxUIInputText::draw() {
    if (!visible || !exists) return;
    if (width != builtWidth_) buildBox();
    FlxSprite::draw();
    placeParts();
    display_->draw();
    // Edits and caret moves set blink_ to 0, which shows the caret at once. At 0.7 seconds it is
    // hidden, at 1.2 shown again.
    if (hasFocus() && std::fmod(blink_, 2 * BLINK) < BLINK) caretSprite_->draw();
}

void FlxUIInputText::destroy() {
    if (destroyed()) return;
    // Releases the focus first, so that FlxUI does not go on naming a destroyed field as its text
    // focus.
    if (hasFocus()) FlxUI::setTextFocus(nullptr);
    callback = nullptr;
    if (display_) display_->destroy();
    if (caretSprite_) caretSprite_->destroy();
    FlxSprite::destroy();
}

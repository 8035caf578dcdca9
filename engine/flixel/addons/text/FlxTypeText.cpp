/*
 * Reveals a string by showing ever longer prefixes of it. resetText stores the string and cuts it
 * into UTF-8 characters, start arms the timer, and update spends the gathered time on as many
 * characters as it covers. Reaching the end, by typing or by skip, goes through complete, which
 * ends the typing state before it calls back.
 */
#include "flixel/addons/text/FlxTypeText.h"

#include <random>

#include "flixel/FlxG.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/sound/FlxSound.h"

namespace {

// Steps by the length the lead byte announces, so a prefix cut at an end never splits a
// well-formed character: a one-byte letter and a two-byte one give 1 and 3. A stray continuation
// byte counts as one character.
std::vector<std::size_t> characterEnds(const std::string& text) {
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        i = std::min(text.size(), i + length);
        ends.push_back(i);
    }
    return ends;
}

bool blank(const std::string& text, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
        if (text[i] != ' ' && text[i] != '\t' && text[i] != '\n' && text[i] != '\r') return false;
    return true;
}

std::mt19937& soundPicker() {
    static std::mt19937 generator(0x7e57);
    return generator;
}

}  // namespace

FlxTypeText::FlxTypeText(double x, double y, double width, const std::string& text, int size, bool embeddedFont)
    : FlxText(x, y, width, "", size, embeddedFont) {
    resetText(text);
}

void FlxTypeText::resetText(const std::string& text) {
    finalText_ = text;
    boundaries_ = characterEnds(text);
    typed_ = 0;
    timer_ = 0;
    typing_ = false;
    setText("");
}

void FlxTypeText::start(double newDelay, bool forceRestart) {
    delay = newDelay;
    if (forceRestart) {
        typed_ = 0;
        setText("");
    }
    timer_ = 0;
    typing_ = true;
    if (boundaries_.empty() || typed_ >= boundaries_.size()) complete();
}

void FlxTypeText::skip() {
    typed_ = boundaries_.size();
    setText(finalText_);
    complete();
}

void FlxTypeText::typeNext() {
    // Needs typed_ below boundaries_.size(); update checks this before each call.
    std::size_t from = typed_ == 0 ? 0 : boundaries_[typed_ - 1];
    std::size_t to = boundaries_[typed_];
    ++typed_;
    setText(finalText_.substr(0, to));
    if (!blank(finalText_, from, to) && !sounds.empty()) {
        std::size_t index = 0;
        if (FlxG::random) {
            index = static_cast<std::size_t>(FlxG::random->int_(0, static_cast<int>(sounds.size()) - 1));
        } else {
            std::uniform_int_distribution<std::size_t> pick(0, sounds.size() - 1);
            index = pick(soundPicker());
        }
        if (Ref<FlxSound> sound = sounds[std::min(index, sounds.size() - 1)]) sound->play(true);
    }
}

void FlxTypeText::complete() {
    if (!typing_) return;
    typing_ = false;
    if (completeCallback) {
        // A copy is called because the callback may replace or clear completeCallback, for
        // instance by destroying this text.
        auto callback = completeCallback;
        callback();
    }
}

void FlxTypeText::update(double elapsed) {
    if (typing_ && !paused) {
        timer_ += elapsed;
        const double step = delay > 0 ? delay : 0;
        // With a delay of 0.05, an elapsed 0.12 types two characters and carries 0.02 over. The
        // 1e-9 lets a sum that rounding left just short still count.
        while (typing_ && typed_ < boundaries_.size() && timer_ + 1e-9 >= step) {
            timer_ -= step;
            typeNext();
            if (step == 0) continue;
        }
        if (typing_ && typed_ >= boundaries_.size()) complete();
    }
    FlxText::update(elapsed);
}

void FlxTypeText::destroy() {
    if (destroyed()) return;
    completeCallback = nullptr;
    sounds.clear();
    typing_ = false;
    FlxText::destroy();
}

#pragma once
// A text that types itself one character at a time, with a typing sound
// for each non-blank character.
#include <functional>
#include <string>
#include <vector>

#include "flixel/text/FlxText.h"

class FlxSound;

class FlxTypeText : public FlxText {
public:
    // One of these (chosen at random, restarted) plays per typed non-blank character.
    std::vector<Ref<FlxSound>> sounds;
    // Runs once when the last character shows.
    std::function<void()> completeCallback;
    bool paused = false;
    // Seconds between characters.
    double delay = 0.05;

    FlxTypeText(double x = 0, double y = 0, double width = 0, const std::string& text = "", int size = 8,
                bool embeddedFont = true);

    // The text to type; what shows is cleared.
    void resetText(const std::string& text);
    // Starts typing (forceRestart: from the first character again).
    void start(double delay = 0.05, bool forceRestart = false);
    // Shows the whole text at once and completes.
    void skip();
    bool typing() const { return typing_; }
    const std::string& finalText() const { return finalText_; }

    void update(double elapsed) override;
    void destroy() override;

private:
    void typeNext();
    void complete();

    std::string finalText_;
    // Byte offsets where each character ends.
    std::vector<std::size_t> boundaries_;
    std::size_t typed_ = 0;
    double timer_ = 0;
    bool typing_ = false;
};

// A window with one 30-entry drop-down list and a button beneath it, for
// tests that drive it from outside (xdotool under a virtual X display).
// Traced as "[dd] ..." lines: the geometry once ready, every opening and
// closing, every change of the scroll position, the callback's and the
// state's "click_dropdown" ids, and presses of the button beneath.
#include <string>

#include "FlxUIDropDownHeader.h"
#include "FlxUIDropDownMenuCustom.h"
#include "app/Application.h"
#include "app/Engine.h"
#include "core/Std.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/addons/ui/FlxUIButton.h"
#include "flixel/addons/ui/FlxUIState.h"
#include "openfl/Stage.h"

namespace {

constexpr int PAGE_WIDTH = 480;
constexpr int PAGE_HEIGHT = 320;
constexpr double LIST_X = 20;
constexpr double LIST_Y = 20;

std::vector<std::string> entryNames() {
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i) names.push_back("entry " + std::to_string(i));
    return names;
}

class DropDownPageState : public FlxUIState {
public:
    void create() override {
        FlxUIState::create();
        // The button lies where the open list's rows will be: while the list
        // is open, a press there chooses an entry and does not reach it.
        beneath_ = makeRef<FlxUIButton>(LIST_X, LIST_Y + 60, "Beneath", [] { Log::trace("[dd] beneath pressed"); });
        add(beneath_);
        list_ = makeRef<FlxUIDropDownMenuCustom>(
            LIST_X, LIST_Y, FlxUIDropDownMenuCustom::makeStrIdLabelArray(entryNames(), true),
            [](const std::string& id) { Log::trace("[dd] callback " + id); });
        add(list_);
        const auto& box = list_->header->background;
        Log::trace("[dd] ready header " + std::to_string(static_cast<int>(box->getWidth())) + "x" +
                   std::to_string(static_cast<int>(box->getHeight())));
    }
    void getEvent(const std::string& id, const Ref<Object>& sender, const Value& data,
                  const std::vector<Value>& params) override {
        (void)sender;
        (void)params;
        if (id == FlxUIDropDownMenuCustom::CLICK_EVENT) Log::trace("[dd] " + id + " " + Std::string(data));
    }
    void update(double elapsed) override {
        FlxUIState::update(elapsed);
        if (list_->isOpen() != open_) {
            open_ = list_->isOpen();
            Log::trace(open_ ? "[dd] open" : "[dd] closed");
        }
        if (list_->currentScroll != scroll_) {
            scroll_ = list_->currentScroll;
            Log::trace("[dd] scroll " + std::to_string(scroll_));
        }
    }

private:
    Ref<FlxUIDropDownMenuCustom> list_;
    Ref<FlxUIButton> beneath_;
    bool open_ = false;
    int scroll_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    EngineConfig config = EngineConfig::fromArguments(argc, argv);
    config.stageWidth = PAGE_WIDTH;
    config.stageHeight = PAGE_HEIGHT;
    return Engine::runGuarded([&] {
        Application::meta.set("name", "Drop-Down Page");
        Engine::start(config);
        auto game = makeRef<FlxGame>(PAGE_WIDTH, PAGE_HEIGHT, [] { return makeRef<DropDownPageState>(); });
        Lib::current->addChild(game);
        return Engine::runLoop();
    });
}

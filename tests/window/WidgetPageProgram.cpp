// A window with one page of every editor widget, for tests that drive it
// from outside (xdotool under a virtual X display). Every widget event and
// every change of the shown tab is traced as one "[page] ..." line. A "Save"
// button below the page saves a small file through the save dialog.
#include <string>

#include "WidgetPage.h"
#include "app/Application.h"
#include "app/Engine.h"
#include "core/Std.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/addons/ui/FlxUIState.h"
#include "flixel/input/FlxKey.h"
#include "flixel/input/FlxKeyboard.h"
#include "openfl/net/FileReference.h"
#include "openfl/Stage.h"

namespace {

std::string nameOf(const Ref<Object>& sender) {
    if (auto w = std::dynamic_pointer_cast<FlxUIInputText>(sender)) return w->name;
    if (auto w = std::dynamic_pointer_cast<FlxUINumericStepper>(sender)) return w->name;
    if (auto w = std::dynamic_pointer_cast<FlxUICheckBox>(sender)) return w->name;
    if (auto w = std::dynamic_pointer_cast<FlxUIButton>(sender)) return w->name;
    return "?";
}

class WidgetPageState : public FlxUIState {
public:
    void create() override {
        page_ = WidgetPage::build(*this);
        file_ = makeRef<FileReference>();
        for (const char* type : {EventType::SELECT, EventType::CANCEL, EventType::COMPLETE, EventType::IO_ERROR})
            file_->addEventListener(type, [](const Event& e) { Log::trace("[page] file " + e.type); });
        auto save = makeRef<FlxUIButton>(390, 292, "Save", [this] { file_->save("saved from the page", "page.json"); });
        save->name = "save";
        add(save);
        Log::trace("[page] ready");
    }
    void getEvent(const std::string& id, const Ref<Object>& sender, const Value& data,
                  const std::vector<Value>& params) override {
        (void)params;
        Log::trace("[page] " + id + " " + nameOf(sender) + " " + Std::string(data));
    }
    void update(double elapsed) override {
        FlxUIState::update(elapsed);
        if (FlxG::keys->checkStatus(FlxKey::ENTER, FlxInputState::JUST_PRESSED)) Log::trace("[page] state saw ENTER");
        if (page_.menu && page_.menu->selected_tab_id() != shownTab_) {
            shownTab_ = page_.menu->selected_tab_id();
            Log::trace("[page] tab " + shownTab_);
        }
    }

private:
    WidgetPage page_;
    Ref<FileReference> file_;
    std::string shownTab_;
};

}  // namespace

int main(int argc, char** argv) {
    EngineConfig config = EngineConfig::fromArguments(argc, argv);
    config.stageWidth = WidgetPage::GAME_WIDTH;
    config.stageHeight = WidgetPage::GAME_HEIGHT;
    return Engine::runGuarded([&] {
        Application::meta.set("name", "Widget Page");
        Engine::start(config);
        auto game = makeRef<FlxGame>(WidgetPage::GAME_WIDTH, WidgetPage::GAME_HEIGHT,
                                     [] { return makeRef<WidgetPageState>(); });
        Lib::current->addChild(game);
        return Engine::runLoop();
    });
}

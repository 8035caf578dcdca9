#include "openfl/Stage.h"

#include "openfl/system/System.h"

Ref<Sprite> Lib::current;
Ref<Stage> Lib::stage;
Lib::Clock Lib::clock = nullptr;

int Lib::getTimer() { return clock ? clock() : 0; }

bool Lib::getURL(const std::string& url, const std::string& target) {
    (void)target;  // the browser decides where the page opens
    return System::openURL(url);
}

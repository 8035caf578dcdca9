/*
 * Shows an alert through the running platform, or prints it to stderr when there is none.
 */
#include "app/ApplicationWindow.h"

#include <cstdio>

#include "app/Engine.h"
#include "platform/Platform.h"

void ApplicationWindow::alert(const std::string& message, const std::string& caption) const {
    if (Engine::hasPlatform()) {
        Engine::platform().showAlert(caption, message);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), message.c_str());
}

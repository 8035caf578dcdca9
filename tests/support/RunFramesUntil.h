#pragma once
// Runs frames until a condition holds, for tests whose work happens on other
// threads in real time (the video library decodes on its own).
#include <chrono>
#include <functional>
#include <thread>

#include "test/TestDriver.h"

// Steps the driver at about the game's own pace until done() holds; false
// when the time limit passed first.
inline bool runFramesUntil(TestDriver& driver, const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        driver.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    return true;
}

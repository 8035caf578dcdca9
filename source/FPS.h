#pragma once
// The frame-rate and memory text in the window's top-left corner: white,
// red when the rate falls to half the setting or memory passes 3000 MB.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "openfl/text/TextField.h"

class FPS : public TextField {
public:
    REFLECTED_CLASS()

    int currentFPS = 0;
    int cacheCount = 0;
    // Milliseconds summed from every frame time since construction.
    double currentTime = 0;
    // currentTime of every frame of the last 1000 ms, oldest first.
    std::vector<double> times;

    // Bytes of memory the program uses (its resident memory); replaceable in tests.
    static std::function<std::int64_t()> totalMemory;

    FPS(double x = 10, double y = 10, unsigned int color = 0x000000);

    void __enterFrame(int deltaTime) override;

    // "153", "152.3": up to 15 significant digits, no trailing zeros.
    static std::string memoryText(std::int64_t bytes);
    // The memory figure in megabytes, rounded to one decimal.
    static double memoryMegabytes(std::int64_t bytes);
};

/*
 * Measures the frame rate over the last second and shows it with the memory in use. Each
 * __enterFrame adds its time to a sliding window, averages the window's size with that of the
 * previous frame and caps the result. The text and its colour are renewed when the window's size
 * changes. Memory comes through the replaceable function totalMemory, which by default reads the
 * Linux process statistics.
 */
#include "FPS.h"

#include <unistd.h>

#include <cmath>
#include <fstream>

#include "ClientPrefs.h"
#include "ScriptList.h"
#include "core/ClassBuilder.h"
#include "core/Std.h"
#include "flixel/FlxG.h"

REFLECT_CLASS(FPS, "openfl.display.FPS", Object) {
    c.field("currentFPS", &FPS::currentFPS);
    c.field("cacheCount", &FPS::cacheCount);
    c.field("currentTime", &FPS::currentTime);
    c.property("times", [](FPS& overlay) { return ValueTraits<std::vector<double>>::toValue(overlay.times); },
               [](FPS& overlay, const Value& v) { overlay.times = ScriptList::fromValue<double>(v, "times"); });
    // The display object's own fields, which the settings and scripts set.
    c.field<double>("x", &FPS::x);
    c.field<double>("y", &FPS::y);
    c.field<bool>("visible", &FPS::visible);
    c.field<double>("alpha", &FPS::alpha);
    c.field<double>("scaleX", &FPS::scaleX);
    c.field<double>("scaleY", &FPS::scaleY);
    c.field<double>("rotation", &FPS::rotation);
    c.field<std::string>("name", &FPS::name);
    c.field<std::string>("text", &FPS::text);
    c.field<unsigned int>("textColor", &FPS::textColor);
    c.noFactory();
}

namespace {
std::int64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t pages = 0, resident = 0;
    // The first number is the total size and is read just to reach the second, the resident pages.
    // A failed read gives 0.
    if (!(statm >> pages >> resident)) return 0;
    return resident * static_cast<std::int64_t>(sysconf(_SC_PAGESIZE));
}
}  // namespace

std::function<std::int64_t()> FPS::totalMemory = residentBytes;

FPS::FPS(double x, double y, unsigned int color) {
    this->x = x;
    this->y = y;
    currentFPS = 0;
    selectable = false;
    mouseEnabled = false;
    defaultTextFormat = TextFormat("_sans", 14, color);
    autoSize = TextFieldAutoSize::LEFT;
    multiline = true;
    text = "FPS: ";
}

double FPS::memoryMegabytes(std::int64_t bytes) {
    double megabytes = static_cast<double>(bytes) / 1000000.0;
    // Rounds half up to one decimal, with a megabyte as 1000000 bytes: 152340000 becomes 152.34,
    // then 1523 tenths, then 152.3.
    return std::fabs(std::floor(megabytes * 10 + 0.5) / 10);
}

std::string FPS::memoryText(std::int64_t bytes) { return Std::string(memoryMegabytes(bytes)); }

void FPS::__enterFrame(int deltaTime) {
    currentTime += deltaTime;
    times.push_back(currentTime);
    while (!times.empty() && times.front() < currentTime - 1000) times.erase(times.begin());

    int count = static_cast<int>(times.size());
    // The mean of this frame's count and the last one's, rounded half up: 60 and 61 give 61.
    currentFPS = static_cast<int>(std::floor((count + cacheCount) * 0.5 + 0.5));
    // A stored rate below 1 is never applied; the ceiling is the rate in force.
    int ceiling = ClientPrefs::framerate >= 1 ? ClientPrefs::framerate : FlxG::drawFramerate();
    if (currentFPS > ceiling) currentFPS = ceiling;

    // An unchanged count skips the memory read and the rebuilding of the text.
    if (count != cacheCount) {
        std::int64_t bytes = totalMemory ? totalMemory() : 0;
        double memory = memoryMegabytes(bytes);
        text = "FPS: " + std::to_string(currentFPS) + "\nMemory: " + Std::string(memory) + " MB";
        // White is set first so that red from an earlier update does not stick. With a setting of
        // 60, red returns at 30 or below.
        setTextColor(0xFFFFFFFF);
        if (memory > 3000 || ClientPrefs::framerate * 0.5 >= currentFPS) setTextColor(0xFFFF0000);
        text += "\n";
    }
    // Stored last, because the mean and the comparison above need the previous frame's count.
    cacheCount = count;
}

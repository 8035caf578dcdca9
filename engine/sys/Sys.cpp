/*
 * Answers from the process's surroundings, with getCwd built on FileSystem::fullPath.
 */
#include "sys/Sys.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "sys/FileSystem.h"

std::string Sys::getCwd() {
    std::string folder = FileSystem::fullPath(".");
    // "/game/." loses only its dot, leaving "/game/".
    if (folder.size() >= 2 && folder.compare(folder.size() - 2, 2, "/.") == 0) folder.pop_back();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

void Sys::sleep(double seconds) {
    // Written as a negation so NaN, which fails every comparison, returns here too.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

double Sys::time() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

#pragma once
// How the engine runs: a real window, or headless for tests and CI.
#include <cstdint>
#include <string>

struct EngineConfig {
    enum class Render { None, Offscreen };
    enum class Audio { Device, Null };
    // Where open and save dialogs come from: chosen by the desktop (auto),
    // one dialog program, or the in-game prompt.
    enum class FileDialog { Auto, Zenity, Kdialog, Prompt };

    bool headless = false;
    Render render = Render::None;
    Audio audio = Audio::Device;
    // Folder that holds the player's save slots; empty: the per-user folder.
    std::string saveRoot;
    // Folder the game reads its content below; empty: the current folder.
    std::string workingFolder;
    std::uint32_t seed = 0;
    bool hasSeed = false;
    int stageWidth = 1280;
    int stageHeight = 720;
    // Frames to run before the loop ends (-1: until asked to quit).
    int frames = -1;
    // --trace-input: every key event is traced (diagnostics, whole-program tests).
    bool traceInput = false;
    // --file-dialog=auto|zenity|kdialog|prompt (whole-program tests pick one).
    FileDialog fileDialog = FileDialog::Auto;

    // Reads the engine's own switches (--headless, --frames N, --save-root=DIR,
    // --trace-input, --file-dialog=KIND);
    // every other argument is ignored.
    static EngineConfig fromArguments(int argc, const char* const* argv);
};

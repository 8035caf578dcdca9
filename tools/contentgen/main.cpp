// make_content: writes the default content pack into a game folder.
//
//   make_content <game folder>
//   make_content --embedded-fonts <file.cpp>   the source that embeds the game's fonts
//
// Everything is made here: images are drawn procedurally (text with FreeType
// from Debian's free fonts), sounds and music are synthesised and encoded to
// OGG Vorbis, charts, weeks, characters and stages are generated JSON, sprite
// sheets are Sparrow XML or packer TXT atlases, and the one video clip is
// encoded by the ffmpeg program from frames drawn here. Output is deterministic:
// fixed seeds, fixed order, no clocks.
//
// Layout of the game folder:
//   manifest/{videos,songs,shared,default}.json  one record per asset library
//   assets/            the default library (menus, data, fonts)
//   assets/shared/     gameplay images and sounds ("shared" library)
//   assets/songs/      song tracks ("songs" library)
//   assets/videos/     video clips ("videos" library)
//   assets/engine/     the engine's own skin (UI widgets, cursor, fonts)
//   mods/              empty apart from the shipped note type and event
//   modsList.txt       empty: no mod is enabled
//
// Manifest format (the game's asset libraries are built from it):
//   {"name": "<library>", "rootPath": "<folder below the working folder>",
//    "assets": [{"id": "...", "path": "...", "type": "IMAGE|SOUND|MUSIC|TEXT|FONT|BINARY|VIDEO"}]}
// Ids are "L:assets/L/file" for library L and "assets/file" for the default
// library; "path" is the file's path below the working folder. Entries are
// sorted by path.
//
// Sprite sheet conventions: every Sparrow sequence is prefix + 4-digit index
// from 0000, contiguous. Trimmed frames carry frameX/frameY/frameWidth/
// frameHeight; the first frame of a sheet is never trimmed.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "Content.h"
#include "Pack.h"

using namespace contentgen;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_content <game folder>\n");
        return 2;
    }
    if (std::string(argv[1]) == "--embedded-fonts") {
        if (argc < 3) return 2;
        return writeEmbeddedFonts(argv[2]) ? 0 : 1;
    }
    Pack pack{std::filesystem::path(argv[1])};
    pack.clearPrevious();
    configurePngEncoder();

    std::vector<Job> jobs = allJobs();
    const bool timing = std::getenv("MAKE_CONTENT_TIMING") != nullptr;
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            try {
                auto started = std::chrono::steady_clock::now();
                jobs[i].run(pack);
                // Timings go to stderr only, never into the pack.
                if (timing) {
                    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
                    std::fprintf(stderr, "%8.0f ms  %s\n", ms, jobs[i].name.c_str());
                }
            } catch (const std::exception& error) {
                std::fprintf(stderr, "make_content: %s failed: %s\n", jobs[i].name.c_str(), error.what());
                failed = true;
            }
        }
    };
    unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (auto& thread : pool) thread.join();

    pack.writeManifests();
    if (failed || !pack.ok()) {
        std::fprintf(stderr, "make_content: the pack is incomplete\n");
        return 1;
    }
    return 0;
}

// The parts of the content pack. Each function writes one group of assets
// through the Pack; they share no state, so main runs them in parallel.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Text.h"

namespace contentgen {

class Pack;

// One job of the generator; jobs may run on any thread.
struct Job {
    std::string name;
    std::function<void(Pack&)> run;
};

// Every job, most load-bearing first.
std::vector<Job> allJobs();

void addFontJobs(std::vector<Job>& jobs);
// The system font file that the pack copies to target ("assets/fonts/vcr.ttf"), "" when none exists.
std::string fontSource(const std::string& target);
// Writes the C++ source that embeds the five game fonts (see EmbeddedFonts.cpp).
bool writeEmbeddedFonts(const std::filesystem::path& out);
void addInterfaceJobs(std::vector<Job>& jobs);
void addMenuJobs(std::vector<Job>& jobs);
void addNoteJobs(std::vector<Job>& jobs);
void addHudJobs(std::vector<Job>& jobs);
void addCharacterJobs(std::vector<Job>& jobs);
void addStageJobs(std::vector<Job>& jobs);
void addStageSceneryJobs(std::vector<Job>& jobs);
void addSoundJobs(std::vector<Job>& jobs);
void addSongJobs(std::vector<Job>& jobs);
void addDialogueJobs(std::vector<Job>& jobs);
void addEditorJobs(std::vector<Job>& jobs);
void addModJobs(std::vector<Job>& jobs);
void addVideoJobs(std::vector<Job>& jobs);
void addTextureAtlasJobs(std::vector<Job>& jobs);

// Shared renderers for the packaged fonts (thread-safe).
const TextRenderer& boldText();
const TextRenderer& plainText();
const TextRenderer& monoText();

// A text style with a fill and an outline of the given width.
TextStyle outlinedStyle(int size, Color fill, Color outline, float outlineWidth);

// A rounded panel with a vertical gradient, an outline and a centred label:
// the common look of menu buttons, cards and booklet pages.
Canvas labelledPanel(int width, int height, Color top, Color bottom, const std::string& label, int textSize,
                     Color textColor = rgb(0xFFFFFF));

// The icon keys of the credits screen's built-in people rows, in row order.
// The game's credits table names the same keys ("credits/" + key).
const std::vector<std::string>& creditIconKeys();

}  // namespace contentgen

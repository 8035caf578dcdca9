/*
 * Finds the stage that belongs to a chart, reads that stage's JSON file and keeps its directory in
 * a static. loadDirectory runs the whole path: chooseStage names the stage, getStageFile finds and
 * parses the file, StageFile::fromValue fills a struct over its defaults, and the directory lands
 * in forceNextDirectory. Scripts reach loadDirectory and getStageFile by name, and get a stage
 * file as a record built by toValue.
 */
#include "StageData.h"

#include "Paths.h"
#include "ScriptPair.h"
#include "core/ClassBuilder.h"
#include "core/Json.h"
#include "core/Trace.h"
#include "core/ValueRecord.h"

// Null until loadDirectory or a script sets it. loadDirectory leaves a string, empty when no stage
// file was found, so null and empty are different states.
std::optional<std::string> StageData::forceNextDirectory;

namespace {

void readPair(const Value& record, std::string_view key, std::array<double, 2>& target) {
    const Value& list = record.get(key);
    // A missing key or a value that is no list leaves the struct's default in place, while [100]
    // overwrites it with 100 and 0.
    if (!list.isArray()) return;
    // A list that is short or holds something else reads those entries as 0.
    auto entry = [&list](std::size_t i) { return list.at(i).isNumber() ? list.at(i).toFloat() : 0.0; };
    target = {entry(0), entry(1)};
}

}  // namespace

StageFile StageFile::fromValue(const Value& record) {
    StageFile file;
    file.directory = record.getString("directory", file.directory);
    if (record.get("defaultZoom").isNumber()) file.defaultZoom = record.get("defaultZoom").toFloat();
    file.isPixelStage = record.getBool("isPixelStage", false);
    file.hide_girlfriend = record.getBool("hide_girlfriend", false);
    readPair(record, "boyfriend", file.boyfriend);
    readPair(record, "girlfriend", file.girlfriend);
    readPair(record, "opponent", file.opponent);
    readPair(record, "camera_boyfriend", file.camera_boyfriend);
    readPair(record, "camera_opponent", file.camera_opponent);
    readPair(record, "camera_girlfriend", file.camera_girlfriend);
    // Without a number in the file the struct's default stays. toValue writes null when there is
    // no value, so an unset speed stays apart from a speed of 0.
    if (record.get("camera_speed").isNumber()) file.camera_speed = record.get("camera_speed").toFloat();
    return file;
}

Value StageFile::toValue() const {
    return ValueRecord::make({{"directory", directory},
                              {"defaultZoom", defaultZoom},
                              {"isPixelStage", isPixelStage},
                              {"boyfriend", ScriptPair::toValue(boyfriend)},
                              {"girlfriend", ScriptPair::toValue(girlfriend)},
                              {"opponent", ScriptPair::toValue(opponent)},
                              {"hide_girlfriend", hide_girlfriend},
                              {"camera_boyfriend", ScriptPair::toValue(camera_boyfriend)},
                              {"camera_opponent", ScriptPair::toValue(camera_opponent)},
                              {"camera_girlfriend", ScriptPair::toValue(camera_girlfriend)},
                              {"camera_speed", camera_speed ? Value(*camera_speed) : Value()}});
}

std::optional<StageFile> StageData::getStageFile(const std::string& stage) {
    const std::string path = "stages/" + stage + ".json";
    std::optional<std::string> text;
    const std::string modPath = Paths::modFolders(path);
    // The first copy found is the only one tried: a mod file that exists but cannot be read or
    // parsed gives nullopt, not the base file.
    if (Paths::existsOnDisk(modPath)) {
        text = Paths::readTextOnDisk(modPath);
    } else if (Paths::existsOnDisk("assets/" + path)) {
        text = Paths::readTextOnDisk("assets/" + path);
    }
    if (!text) return std::nullopt;
    Value record = Json::parseOrNull(*text, path);
    if (!record.isRecord() && !record.isMap()) return std::nullopt;
    return StageFile::fromValue(record);
}

std::string StageData::stageForSong(const std::string& song) {
    const std::string name = Paths::formatToSongPath(song);
    if (name == "spookeez" || name == "south" || name == "monster") return "spooky";
    if (name == "pico" || name == "blammed" || name == "philly" || name == "philly-nice") return "philly";
    if (name == "milf" || name == "satin-panties" || name == "high") return "limo";
    if (name == "cocoa" || name == "eggnog") return "mall";
    if (name == "winter-horrorland") return "mallEvil";
    if (name == "senpai" || name == "roses") return "school";
    if (name == "thorns") return "schoolEvil";
    return "stage";
}

std::string StageData::chooseStage(const Value& chart) {
    const Value& stage = chart.get("stage");
    // An empty stage counts as none, so a chart with stage "" and song "high" goes on to
    // stageForSong and gets "limo".
    if (stage.isString() && !stage.asString().empty()) return stage.asString();
    const Value& song = chart.get("song");
    if (song.isString()) return stageForSong(song.asString());
    return "stage";
}

void StageData::loadDirectory(const Value& chart) {
    std::optional<StageFile> file = getStageFile(chooseStage(chart));
    // Written when no file was found too, so the directory of an earlier song does not carry over.
    forceNextDirectory = file ? file->directory : std::string();
}

// ---- Reflection: scripts read the stage files and the next directory by name ----

REFLECT_STATICS(StageData, "StageData") {
    // A String or null; anything else is stored in its text form.
    c.staticProperty(
        "forceNextDirectory",
        [] { return StageData::forceNextDirectory ? Value(*StageData::forceNextDirectory) : Value(); },
        [](const Value& v) {
            // Null has to be told apart first: in the other branch it would be stored as text, and
            // the getter would no longer give null back.
            if (v.isNull()) StageData::forceNextDirectory.reset();
            else StageData::forceNextDirectory = v.isString() ? v.asString() : Std::string(v);
        });
    c.staticMethod("getStageFile", [](const std::string& stage) {
        std::optional<StageFile> file = StageData::getStageFile(stage);
        return file ? file->toValue() : Value();
    });
    c.staticMethod("loadDirectory", [](const Value& chart) { StageData::loadDirectory(chart); });
}

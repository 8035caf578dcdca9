/*
 * Turns a chart file into a record the game can play. loadFromJson picks the file, cuts the text
 * after its last brace, parses it, migrates old keys and event rows in place, then traces numbers
 * out of range and has the stage directory chosen. A failure before those last two steps gives a
 * null record and leaves the stage directory as it was. The steps share one record by reference,
 * so what onLoadJson changes shows in the value loadFromJson returns. tempoOf and traceOutOfRange
 * only read the record and leave its numbers as they are.
 */
#include "Song.h"

#include <cmath>
#include <optional>

#include "Paths.h"
#include "Section.h"
#include "StageData.h"
#include "core/ClassBuilder.h"
#include "core/Json.h"
#include "core/Std.h"
#include "core/Trace.h"
#include "core/ValueArray.h"
#include "core/ValueRecord.h"


Song::Song(std::string song, ArrayRef notes, double bpm) : song(std::move(song)), notes(std::move(notes)), bpm(bpm) {}

namespace {

void traceFailure(std::string_view what, std::string_view why) {
    Log::trace("Could not load chart " + std::string(what) + ": " + std::string(why));
}

// The file's text: the mod copy when one exists on disk, else the base copy.
std::optional<std::string> readChartText(const std::string& key) {
    std::string modPath = Paths::modFolders(key);
    if (Paths::existsOnDisk(modPath)) return Paths::readTextOnDisk(modPath);
    return Paths::readTextOnDisk(Paths::idToFile(Paths::getPath(key, Paths::AssetType::TEXT)));
}

// Walks one section's rows, moving every old event row (negative lane) into
// events in the order met.
void moveOldEventRows(const Value& section, ValueArray& events) {
    ArrayRef rows = section.getArray("sectionNotes");
    if (!rows) return;
    // One pass that keeps the other rows in place, so a section of many
    // event rows moves in linear time.
    auto& items = rows->items;
    // kept is where the next surviving row goes and never passes i. With lanes 2, -1, 3 the first
    // row stays, the second goes to events, and the third moves from index 2 to index 1.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Value& lane = items[i].at(1);
        if (lane.isNumber() && lane.asFloat() < 0) {
            const Value& row = items[i];
            // An old row [500, -1, a, b, c] becomes [500, [[a, b, c]]]: the time, then a list of
            // events that here holds one entry.
            ArrayRef inner = ValueArray::make({ValueArray::make({row.at(2), row.at(3), row.at(4)})});
            events.push(ValueArray::make({row.at(0), inner}));
        } else {
            if (kept != i) items[kept] = std::move(items[i]);
            ++kept;
        }
    }
    // What lies from kept onward is event rows already copied out or moved-from values, so it must
    // go before anyone reads the section again.
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(kept), items.end());
}

// The text of a chart number in a trace line.
std::string numberText(const Value& v) {
    std::string text = Std::string(v);
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    return text;
}

// Collects the first offender of one field over the whole chart.
struct OutOfRange {
    std::string field, first, bound;
    std::size_t count = 0;
    void add(std::string where) {
        // Later offenders only raise the count, so three bad values give the first one's text and
        // "(and 2 more)".
        if (count++ == 0) first = std::move(where);
    }
    void trace(std::string_view file) const {
        if (count == 0) return;
        std::string line = "Chart " + std::string(file) + ": \"" + field + "\" " + first;
        if (count > 1) line += " (and " + std::to_string(count - 1) + " more)";
        Log::trace(line + " " + bound);
    }
};

// The text without its leading blanks and all that follows its last '}'
// (blanks as StringTools::trim counts them).
std::string_view cutTrailingView(std::string_view text) {
    auto isBlank = [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return (code >= 9 && code <= 13) || code == 32;
    };
    std::size_t start = 0;
    while (start < text.size() && isBlank(text[start])) ++start;
    text.remove_prefix(start);
    // Only blanks are cut at the front: other text before the first '{' stays and is left to the
    // parser. As the search runs from the end, braces nested in the object do not cut it short.
    const std::size_t brace = text.rfind('}');
    return brace == std::string_view::npos ? std::string_view() : text.substr(0, brace + 1);
}

}  // namespace

bool Song::isTempo(double bpm) { return std::isfinite(bpm) && bpm > 0 && bpm <= kMaxBpm; }

double Song::tempoOf(const Value& song) {
    const Value& bpm = song.get("bpm");
    return bpm.isNumber() && isTempo(bpm.asFloat()) ? bpm.asFloat() : kFallbackBpm;
}

double Song::floorScrollSpeed(double speed) {
    // -0.004 becomes -0.01 and -3 stays -3. NaN fails both comparisons, so it comes out as 0.01.
    if (std::fabs(speed) >= 0.01) return speed;
    return speed < 0 ? -0.01 : 0.01;
}

void Song::traceOutOfRange(const Value& song, std::string_view file) {
    const std::string maxBpm = Std::string(Value(kMaxBpm));
    const Value& songBpm = song.get("bpm");
    if (!songBpm.isNumber() || !isTempo(songBpm.asFloat()))
        Log::trace("Chart " + std::string(file) + ": \"bpm\" " + numberText(songBpm) +
                   " is not a tempo above 0 and at most " + maxBpm + ": the song plays at " +
                   Std::string(Value(kFallbackBpm)));
    OutOfRange sectionBpm{"bpm", "", "is not a tempo above 0 and at most " + maxBpm + ": no tempo change"};
    OutOfRange steps{"lengthInSteps", "",
                     "is out of range (0 to " + std::to_string(Section::kMaxSteps) + "): the section counts 16 steps"};
    OutOfRange sustain{"sustain length", "",
                       "is not a hold of 0 to " + Std::string(Value(kMaxHoldMs)) +
                           " ms: the hold stops at the song's end at the latest"};
    const Value& sections = song.get("notes");
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const Value& section = sections.at(s);
        // Named only for an offender (most sections have none).
        auto where = [s] { return " of section " + std::to_string(s); };
        const Value& bpm = section.get("bpm");
        // A section's tempo counts only with changeBPM set, so a bad one without it goes untraced.
        if (section.getBool("changeBPM") && (!bpm.isNumber() || !isTempo(bpm.asFloat())))
            sectionBpm.add(numberText(bpm) + where());
        const Value& length = section.get("lengthInSteps");
        if (length.isNumber() && !Section::isStepCount(length.asFloat())) steps.add(numberText(length) + where());
        // Every row of a dense chart passes here: the rows are read in place.
        const ValueArray* rows = section.get("sectionNotes").arrayView();
        if (!rows) continue;
        for (const Value& row : rows->items) {
            const ValueArray* cells = row.arrayView();
            if (!cells || cells->size() < 3) continue;
            const Value& hold = cells->items[2];
            // Written as a negated range so that NaN, which fails both comparisons, is reported as
            // well.
            if (hold.isNumber() && !(hold.asFloat() >= 0 && hold.asFloat() <= kMaxHoldMs))
                sustain.add(numberText(hold) + where());
        }
    }
    for (const OutOfRange* field : {&sectionBpm, &steps, &sustain}) field->trace(file);
}

std::string Song::cutTrailingText(std::string_view text) { return std::string(cutTrailingView(text)); }

SongRecord Song::loadFromJson(std::string_view jsonInput, std::string_view folder) {
    std::string key = "data/" + Paths::formatToSongPath(folder) + "/" + Paths::formatToSongPath(jsonInput) + ".json";
    std::optional<std::string> raw = readChartText(key);
    if (!raw) {
        traceFailure(key, "file not found");
        return {};
    }
    // A view into the file's text: a chart is megabytes, read without a copy.
    const std::string_view text = cutTrailingView(*raw);
    if (text.empty()) {
        traceFailure(key, "no JSON object in the file");
        return {};
    }
    // text points into raw, so raw must stay alive and unchanged until the parse is done.
    SongRecord record = parseJSONshit(text);
    if (record.isNull()) {
        traceFailure(key, "not a chart");
        return {};
    }
    if (!onLoadJson(record)) {
        traceFailure(key, "the chart has neither \"notes\" nor \"events\"");
        return {};
    }
    // The test uses the name as passed, not the path form in key, so any other spelling is treated
    // as a chart.
    if (jsonInput != "events") traceOutOfRange(record, key);
    // Only a chart that loaded chooses the next screen's stage directory.
    if (jsonInput != "events") StageData::loadDirectory(record);
    return record;
}

SongRecord Song::parseJSONshit(std::string_view rawJson) {
    Json::Result parsed = Json::parse(rawJson);
    if (!parsed.ok()) {
        Log::trace("Chart text is not JSON: " + parsed.error->describe());
        return {};
    }
    RecordRef song = parsed.value.getRecord("song");
    if (!song) {
        Log::trace("Chart text has no \"song\" record");
        return {};
    }
    // Overwrites any validScore the file holds, so a chart's own false does not survive the parse.
    song->set("validScore", true);
    return Value(song);
}

bool Song::onLoadJson(const SongRecord& songJson) {
    RecordRef song = songJson.asRecord();
    if (!song) return false;
    // The value must be copied before player3 is cleared. A chart with player3 "gf" and no
    // gfVersion ends with gfVersion "gf" and player3 null; when gfVersion is already there,
    // player3 stays untouched.
    if (song->get("gfVersion").isNull()) {
        song->set("gfVersion", song->get("player3"));
        song->set("player3", Value());
    }
    // Any events value other than null ends the migration, so negative-lane rows then stay in
    // their sections. It also means a second call on the same record leaves the event list alone.
    if (!song->get("events").isNull()) return true;
    ArrayRef sections = song->get("notes").asArray();
    if (!sections) return false;
    ArrayRef events = ValueArray::make();
    const std::size_t count = sections->size();
    for (std::size_t i = 0; i < count; ++i) moveOldEventRows(sections->at(i), *events);
    // Set even when no old row was found, so a migrated chart has a list, perhaps empty, and not
    // null.
    song->set("events", events);
    return true;
}

REFLECT_CLASS(Song, "Song", Object) {
    c.field("song", &Song::song);
    c.field("notes", &Song::notes);
    c.field("events", &Song::events);
    c.field("bpm", &Song::bpm);
    c.field("needsVoices", &Song::needsVoices);
    c.field("speed", &Song::speed);
    c.field("player1", &Song::player1);
    c.field("player2", &Song::player2);
    c.field("player3", &Song::player3);
    c.field("gfVersion", &Song::gfVersion);
    c.field("stage", &Song::stage);
    c.field("arrowSkin", &Song::arrowSkin);
    c.field("splashSkin", &Song::splashSkin);
    c.field("validScore", &Song::validScore);
    c.staticMethod("loadFromJson",
                   [](const std::string& jsonInput, const std::string& folder) { return Song::loadFromJson(jsonInput, folder); });
    c.staticMethod("parseJSONshit", [](const std::string& rawJson) { return Song::parseJSONshit(rawJson); });
    // The true or false result is dropped: scripts see only the changes made to the record they
    // pass in.
    c.staticMethod("onLoadJson", [](const Value& songJson) { Song::onLoadJson(songJson); });
}

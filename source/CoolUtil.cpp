/*
 * Gathers helpers for difficulty names, text lists, numbers, sound loading, sprite colours and
 * opening web pages. The difficulty functions share static state: PlayState::storyDifficulty is
 * the index into difficulties, which starts empty, so they return empty text until it is filled.
 * Text files pass from coolTextFile to listFromString, which cuts them into trimmed lines. Scripts
 * reach most helpers by name through the reflection block, but browserLoad and resetForTests are
 * not listed there.
 */
#include "CoolUtil.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "Paths.h"
#include "PlayState.h"
#include "core/ClassBuilder.h"
#include "flixel/FlxSprite.h"
#include "openfl/display/BitmapData.h"
#include "openfl/Stage.h"
#include "openfl/utils/Assets.h"
#include "core/StringTools.h"

namespace {

// Must stay above defaultDifficulties, which copies it at start-up: statics of one source file are
// initialised in order of definition.
const std::vector<std::string> kDefaultDifficulties = {"Easy", "Normal", "Hard"};
// The program's own mod list, read from the working folder and never built from data.
constexpr std::string_view kModListFile = "modsList.txt";

}  // namespace

std::vector<std::string> CoolUtil::defaultDifficulties = kDefaultDifficulties;
std::string CoolUtil::defaultDifficulty = "Normal";
std::vector<std::string> CoolUtil::difficulties;

// Builds the suffix for a difficulty's files. With Easy, Normal, Hard and the default Normal,
// index 2 passes "-Hard" to formatToSongPath and index 1 passes empty text. An index outside the
// list returns empty text as well.
std::string CoolUtil::getDifficultyFilePath(std::optional<int> num) {
    const int index = num.value_or(PlayState::storyDifficulty);
    if (index < 0 || static_cast<size_t>(index) >= difficulties.size()) return "";
    const std::string& name = difficulties[static_cast<size_t>(index)];
    std::string suffix = name == defaultDifficulty ? "" : "-" + name;
    return Paths::formatToSongPath(suffix);
}

std::string CoolUtil::difficultyString() {
    const int index = PlayState::storyDifficulty;
    if (index < 0 || static_cast<size_t>(index) >= difficulties.size()) return "";
    return StringTools::toUpperCase(difficulties[static_cast<size_t>(index)]);
}

std::vector<std::string> CoolUtil::coolTextFile(std::string_view path) {
    std::optional<std::string> text;
    // Only this exact name takes the fixed-file route; other paths go through readTextOnDisk. A
    // file that cannot be read gives an empty list.
    if (path == kModListFile) {
        text = Paths::readFixedFile(path);
    } else {
        text = Paths::readTextOnDisk(path);
    }
    if (!text) return {};
    return listFromString(*text);
}

std::vector<std::string> CoolUtil::listFromString(std::string_view text) {
    // Editors that write a byte-order mark put it before the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // Trimming the whole text first drops blank lines at both ends; blank lines in between stay as
    // empty entries. Trimming each line afterwards removes the carriage returns of Windows line
    // ends.
    std::vector<std::string> lines = StringTools::split(StringTools::trim(text), "\n");
    for (std::string& line : lines) line = StringTools::trim(line);
    return lines;
}

// Counts from min up to but not including max: max 5 and min 2 give 2, 3, 4. The list is empty
// when min is not below max.
std::vector<int> CoolUtil::numberArray(int max, int min) {
    std::vector<int> numbers;
    for (long long i = min; i < max; ++i) numbers.push_back(static_cast<int>(i));
    return numbers;
}

// The lower bound is applied last, so it wins if the bounds are crossed: value 5 with min 8 and
// max 3 gives 8.
double CoolUtil::boundTo(double value, double min, double max) { return std::max(min, std::min(max, value)); }

void CoolUtil::precacheSound(std::string_view key, std::string_view library) { Paths::sound(key, library); }

void CoolUtil::precacheMusic(std::string_view key, std::string_view library) { Paths::music(key, library); }

void CoolUtil::precacheSoundFile(std::string_view id) {
    if (Paths::assetExists(id, AssetType::SOUND) || Paths::assetExists(id, AssetType::MUSIC))
        Assets::getSound(std::string(id), true);
}

// Returns the most frequent colour other than opaque black. A null sprite, or one without pixels,
// gives opaque black.
FlxColor CoolUtil::dominantColor(const Ref<FlxSprite>& sprite) {
    constexpr std::uint32_t kOpaqueBlack = 0xFF000000;
    // Colour counts in first-seen order.
    std::vector<std::pair<std::uint32_t, int>> counts;
    // Maps a colour to its position in counts, which keeps lookups quick while the vector
    // preserves the order that settles ties.
    std::unordered_map<std::uint32_t, size_t> index;
    auto slot = [&](std::uint32_t colour) -> int& {
        auto [it, added] = index.try_emplace(colour, counts.size());
        if (added) counts.emplace_back(colour, 0);
        return counts[it->second].second;
    };
    Ref<BitmapData> pixels = sprite ? sprite->pixels() : nullptr;
    if (pixels) {
        // Scans a frame-sized area from the bitmap's top left corner, column by column. Pixels
        // whose value is 0 are not counted.
        for (int col = 0; col < sprite->frameWidth; ++col) {
            for (int row = 0; row < sprite->frameHeight; ++row) {
                std::uint32_t colour = pixels->getPixel32(col, row);
                if (colour != 0) ++slot(colour);
            }
        }
    }
    // Black is zeroed after the scan, so it wins only when no other colour was counted: 50 black,
    // 30 red and 10 blue pixels give red. This also ensures that counts has an entry.
    slot(kOpaqueBlack) = 0;
    int bestCount = 0;
    std::uint32_t result = 0;
    for (const auto& [colour, count] : counts) {
        // With >=, a tie goes to the colour first seen later.
        if (count >= bestCount) {
            bestCount = count;
            result = colour;
        }
    }
    return FlxColor(result);
}

void CoolUtil::browserLoad(std::string_view url) {
    std::string address(url);
    if (!StringTools::startsWith(address, "http://") && !StringTools::startsWith(address, "https://"))
        address = "http://" + address;
    std::string encoded;
    for (char c : address) {
        // Unsigned, so that bytes from 0x80 up do not turn negative and fall under the 0x20 test.
        // They pass unchanged, as does a percent sign, so existing escapes are not encoded twice;
        // a space becomes %20.
        auto byte = static_cast<unsigned char>(c);
        bool unsafe = byte < 0x20 || byte == 0x7F || c == ' ' || c == '"' || c == '\'' || c == '`' || c == '\\';
        encoded += unsafe ? "%" + StringTools::hex(byte, 2) : std::string(1, c);
    }
    Lib::getURL(encoded, "_blank");
}

void CoolUtil::resetForTests() {
    defaultDifficulties = kDefaultDifficulties;
    defaultDifficulty = "Normal";
    difficulties.clear();
}

// ---- Reflection: scripts read and write the lists and call the helpers by name ----

REFLECT_STATICS(CoolUtil, "CoolUtil") {
    using S = const std::string&;
    c.staticField("defaultDifficulties", &CoolUtil::defaultDifficulties);
    c.staticField("defaultDifficulty", &CoolUtil::defaultDifficulty);
    c.staticField("difficulties", &CoolUtil::difficulties);
    // Without an index (or with null) the difficulty being played.
    c.staticMethod("getDifficultyFilePath", [](Value num) {
        return CoolUtil::getDifficultyFilePath(num.isNull() ? std::nullopt : std::optional<int>(num.toInt()));
    });
    c.staticMethod("difficultyString", [] { return CoolUtil::difficultyString(); });
    c.staticMethod("coolTextFile", [](S path) { return CoolUtil::coolTextFile(path); });
    c.staticMethod("listFromString", [](S text) { return CoolUtil::listFromString(text); });
    c.staticMethod("numberArray", [](int max, int min) { return CoolUtil::numberArray(max, min); }, {0});
    c.staticMethod("boundTo", [](double value, double min, double max) { return CoolUtil::boundTo(value, min, max); });
    c.staticMethod("precacheSound", [](S key, S library) { CoolUtil::precacheSound(key, library); });
    c.staticMethod("precacheMusic", [](S key, S library) { CoolUtil::precacheMusic(key, library); });
    c.staticMethod("precacheSoundFile", [](S id) { CoolUtil::precacheSoundFile(id); });
    c.staticMethod("dominantColor", [](Ref<FlxSprite> sprite) { return CoolUtil::dominantColor(sprite).toInt(); });
}

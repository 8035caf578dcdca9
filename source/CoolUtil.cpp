#include "CoolUtil.h"

#include <algorithm>
#include <cctype>

#include "Paths.h"

namespace {

const std::vector<std::string> kDefaultDifficulties = {"Easy", "Normal", "Hard"};
// The program's own mod list, read from the working folder and never built from data.
constexpr std::string_view kModListFile = "modsList.txt";

// Tab, line feed, vertical tab, form feed, carriage return and space.
bool isSpace(char c) { return (c > 8 && c < 14) || c == ' '; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::vector<std::string> CoolUtil::defaultDifficulties = kDefaultDifficulties;
std::string CoolUtil::defaultDifficulty = "Normal";
std::vector<std::string> CoolUtil::difficulties;

std::string CoolUtil::getDifficultyFilePath(int num) {
    if (num < 0 || static_cast<size_t>(num) >= difficulties.size()) return "";
    const std::string& name = difficulties[static_cast<size_t>(num)];
    std::string suffix = name == defaultDifficulty ? "" : "-" + name;
    return Paths::formatToSongPath(suffix);
}

std::string CoolUtil::difficultyString(int storyDifficulty) {
    if (storyDifficulty < 0 || static_cast<size_t>(storyDifficulty) >= difficulties.size()) return "";
    std::string name = difficulties[static_cast<size_t>(storyDifficulty)];
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::vector<std::string> CoolUtil::coolTextFile(std::string_view path) {
    std::optional<std::string> text;
    if (path == kModListFile) {
        text = Paths::readFixedFile(path);
    } else {
        text = Paths::readTextOnDisk(path);
    }
    if (!text) return {};
    return listFromString(*text);
}

std::vector<std::string> CoolUtil::listFromString(std::string_view text) {
    std::vector<std::string> lines;
    std::string_view rest = trim(text);
    while (true) {
        auto newline = rest.find('\n');
        lines.emplace_back(trim(rest.substr(0, newline)));
        if (newline == std::string_view::npos) break;
        rest.remove_prefix(newline + 1);
    }
    return lines;
}

std::vector<int> CoolUtil::numberArray(int max, int min) {
    std::vector<int> numbers;
    for (long long i = min; i < max; ++i) numbers.push_back(static_cast<int>(i));
    return numbers;
}

double CoolUtil::boundTo(double value, double min, double max) { return std::max(min, std::min(max, value)); }

void CoolUtil::resetForTests() {
    defaultDifficulties = kDefaultDifficulties;
    defaultDifficulty = "Normal";
    difficulties.clear();
}

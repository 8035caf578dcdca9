// Every class and enumeration the engine's and the game's sources register is
// found by name, in a program that names none of them: registration cannot
// vanish because the linker dropped a file nothing else refers to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/ClassInfo.h"
#include "core/EnumInfo.h"

namespace {

namespace fs = std::filesystem;

// Whole file as text; a file that cannot be opened gives an empty string, not an error.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The package names behind EngineClass::X.
std::map<std::string, std::string> engineClassNames() {
    std::map<std::string, std::string> names;
    std::string header = readFile(fs::path(SOURCE_ROOT) / "engine/core/Reflect.h");
    // Group 1 is the constant's identifier, group 2 the name it stands for. The match depends on
    // this exact spelling of the declarations in Reflect.h.
    std::regex entry(R"re(inline constexpr std::string_view (\w+) = "([^"]+)")re");
    for (std::sregex_iterator it(header.begin(), header.end(), entry), end; it != end; ++it)
        names[(*it)[1]] = (*it)[2];
    return names;
}

struct Registered {
    std::vector<std::string> classes;
    std::vector<std::string> enums;
};

// Scans the source text for the registration macros, so the expected names come from the files
// themselves and not from the registry under test.
Registered registeredInSources() {
    Registered found;
    const auto engineNames = engineClassNames();
    // The name is either a literal (group 1) or an EngineClass constant (group 2), and just one of
    // the two matches. `\s*` also spans line breaks, so a wrapped macro call is found.
    std::regex cls(R"re(REFLECT_(?:CLASS|STATICS)\(\s*[\w:]+\s*,\s*(?:"([^"]+)"|EngineClass::(\w+)))re");
    std::regex enm(R"re(DEFINE_REFLECTED_ENUM\(\s*[\w:]+\s*,\s*"([^"]+)")re");
    for (const char* folder : {"engine", "source"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(SOURCE_ROOT) / folder)) {
            // Headers are passed over, and with them any macro definitions they hold.
            if (entry.path().extension() != ".cpp") continue;
            std::string text = readFile(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), cls), end; it != end; ++it) {
                if ((*it)[1].matched) {
                    found.classes.push_back((*it)[1]);
                } else {
                    auto name = engineNames.find((*it)[2]);
                    // A constant that Reflect.h did not yield keeps its source spelling, so a
                    // failed lookup prints which one it was.
                    found.classes.push_back(name != engineNames.end() ? name->second : "EngineClass::" + (*it)[2].str());
                }
            }
            for (std::sregex_iterator it(text.begin(), text.end(), enm), end; it != end; ++it)
                found.enums.push_back((*it)[1]);
        }
    }
    return found;
}

TEST(Registry, EveryRegisteredClassIsFoundByName) {
    Registered sources = registeredInSources();
    // Without this floor a scan that matched nothing would pass, as the loops below would have
    // nothing to check.
    ASSERT_GT(sources.classes.size(), 40u) << "the source scan found too little";
    for (const std::string& name : sources.classes) EXPECT_NE(ClassRegistry::find(name), nullptr) << name;
    for (const std::string& name : sources.enums) EXPECT_NE(EnumInfo::resolve(name), nullptr) << name;
}

}  // namespace

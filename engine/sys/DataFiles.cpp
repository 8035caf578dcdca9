/*
 * Keeps one process-wide path rule and sends each check through it, falling back to a plain file
 * test on the resolved path.
 */
#include "sys/DataFiles.h"

#include <filesystem>

#include "sys/FileSystem.h"

namespace {
DataFiles::Rule& rule() {
    static DataFiles::Rule instance;
    return instance;
}
}  // namespace

DataFiles::Rule DataFiles::setRule(Rule newRule) {
    Rule previous = std::move(rule());
    rule() = std::move(newRule);
    return previous;
}

bool DataFiles::hasRule() { return static_cast<bool>(rule()); }

// Without a rule the answer is a path or "", not nullopt, which only an installed rule can give.
std::optional<std::string> DataFiles::check(const std::string& path) {
    if (rule()) return rule()(path);
    std::error_code error;
    std::string file = FileSystem::resolve(path);
    return !path.empty() && std::filesystem::is_regular_file(file, error) ? file : std::string();
}

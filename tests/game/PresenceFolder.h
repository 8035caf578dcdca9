#pragma once
// A temporary folder that stands in for the user's runtime, data and
// configuration folders while it lives, so presence tests touch nothing of
// the real user.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class PresenceFolder {
public:
    PresenceFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "presence-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!::mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
        path_ = buffer.data();
        for (const char* name : {"XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            const char* old = std::getenv(name);
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            ::setenv(name, path_.c_str(), 1);
        }
    }
    ~PresenceFolder() {
        for (auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

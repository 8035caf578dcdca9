#pragma once
// The application's description (build, company, file, name, packageName,
// version): the game sets it, the layers below app/ read it (the save
// folder's name comes from it).
#include <string>
#include <utility>
#include <vector>

// String keys kept in insertion order.
class ApplicationMeta {
public:
    void set(const std::string& key, const std::string& value);
    // The value of key, or an empty string.
    std::string get(const std::string& key) const;
    bool has(const std::string& key) const;
    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

// Where the description is kept; game code names it Application::meta.
class ApplicationInfo {
public:
    static ApplicationMeta meta;
};

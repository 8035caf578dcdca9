#pragma once
// The application description and its exit notice.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/ApplicationWindow.h"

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

// Listeners called once with the exit code when the program ends; they cannot
// cancel it.
class ExitNotice {
public:
    using Listener = std::function<void(int exitCode)>;
    int add(Listener listener);
    void remove(int id);
    // Calls every listener the first time only.
    void dispatch(int exitCode);
    bool dispatched() const { return dispatched_; }
    void reset();

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> entries_;
    int nextId_ = 1;
    bool dispatched_ = false;
};

class Application {
public:
    // build, company, file, name, packageName, version.
    static ApplicationMeta meta;
    static ExitNotice onExit;
    static ApplicationWindow window;
};

#pragma once
// The application description and its exit notice.
#include <functional>
#include <vector>

#include "app/ApplicationWindow.h"
#include "platform/ApplicationMeta.h"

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

// meta (build, company, file, name, packageName, version) is kept in
// platform/ApplicationMeta.h, where the layers below read it.
class Application : public ApplicationInfo {
public:
    static ExitNotice onExit;
    static ApplicationWindow window;
};

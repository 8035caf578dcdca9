// The real game against a presence service that never accepts: a short
// headless run still ends as quickly as one with no service at all.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "PresenceFolder.h"
#include "StuckPresenceService.h"

// POSIX leaves it to the program to declare this variable. timedRun copies it to build the child's
// environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Without GAME_DIR the game is looked for in the current directory, as ./ashenmoor.
std::string gameBinary() {
    const char* dir = std::getenv("GAME_DIR");
    return (fs::path(dir ? dir : ".") / "ashenmoor").string();
}

// Runs a short headless game with every user folder in folder; the time it
// took, or nothing when it had not ended by the deadline (it is killed then).
std::optional<Clock::duration> timedRun(const std::string& folder, Clock::duration deadline) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        bool replaced = false;
        // The equals sign is part of each name, so "HOME=/x" matches and "HOMEPAGE=/x" does not.
        // Matching entries are dropped before the new ones are added, so that the child does not
        // get the same name twice.
        for (const char* name : {"HOME=", "TMPDIR=", "XDG_RUNTIME_DIR=", "XDG_DATA_HOME=", "XDG_CONFIG_HOME="})
            replaced = replaced || text.rfind(name, 0) == 0;
        if (!replaced) environment.push_back(text);
    }
    for (const char* name : {"HOME=", "TMPDIR=", "XDG_RUNTIME_DIR=", "XDG_DATA_HOME=", "XDG_CONFIG_HOME="})
        environment.push_back(name + folder);
    std::vector<std::string> arguments{gameBinary(), "--headless", "--frames", "30", "--save-root=" + folder + "/saves"};
    // Builds the null-terminated array that posix_spawn expects. The pointers lead into the
    // strings themselves, so the vectors must stay alive and unchanged until the spawn.
    auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> out;
        for (auto& t : texts) out.push_back(t.data());
        out.push_back(nullptr);
        return out;
    };
    auto argv = pointers(arguments);
    auto envp = pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    auto started = Clock::now();
    int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so anything but 0 means that there is no child
    // to wait for.
    if (spawned != 0) return std::nullopt;
    for (;;) {
        int status = 0;
        // WNOHANG returns at once while the child runs, which lets the loop check the deadline
        // between polls. The 5 ms sleep limits how finely the run is timed.
        if (::waitpid(child, &status, WNOHANG) == child) {
            // A crash or a failing exit code gives no time, just like a missed deadline, so a
            // broken run cannot pass as a quick one.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
            return Clock::now() - started;
        }
        // The second wait collects the killed child, which would otherwise stay behind as a
        // zombie.
        if (Clock::now() - started > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(PresenceExitProgram, AServiceThatNeverAcceptsDelaysTheExitByLessThanASecond) {
    ASSERT_TRUE(fs::exists(gameBinary())) << gameBinary();
    PresenceFolder alone;
    auto withoutService = timedRun(alone.path(), std::chrono::seconds(60));
    ASSERT_TRUE(withoutService) << "the game did not run cleanly without a presence service";

    // This folder saves the variables that the first one set. Locals are destroyed in reverse
    // order, so the original values are the last to be restored.
    PresenceFolder folder;
    StuckPresenceService service(folder.path());
    // The deadline is looser than the limit checked below. With a baseline of 2 s, a run of 5 s is
    // still measured and fails the comparison with its real time; only beyond 12 s is it killed.
    auto withStuckService = timedRun(folder.path(), *withoutService + std::chrono::seconds(10));
    ASSERT_TRUE(withStuckService) << "the game did not end with a presence service that never accepts";
    EXPECT_LT(*withStuckService, *withoutService + std::chrono::seconds(1));
}

}  // namespace

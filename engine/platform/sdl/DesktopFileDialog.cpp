/*
 * Shows a dialog by running zenity, or kdialog when zenity could not run, and returns the path the
 * program printed. The calling thread blocks until the helper has closed its output and exited. An
 * empty result covers a dismissed dialog, a failed helper and a desktop with neither program.
 */
#include "platform/sdl/DesktopFileDialog.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "core/Trace.h"

extern char** environ;

namespace DesktopFileDialog {

namespace {

// started separates a program that could not run from one that ran without giving a path; only the
// first lets run try the next program.
struct Outcome {
    bool started = false;
    std::optional<std::string> path;
};

// Runs argv[0] found on PATH and reads what it prints.
Outcome runHelper(const std::vector<std::string>& args) {
    Outcome outcome;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return outcome;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end, after which it needs neither
    // original descriptor.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which must stay unchanged until the spawn
    // returns. The list ends with a null pointer, as exec requires.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (error != 0) {
        ::close(pipeFds[0]);
        return outcome;
    }
    std::string output;
    char buffer[4096];
    // End of file arrives only when every write end is closed, which is why the parent closed its
    // own copy first. A read interrupted by a signal is retried.
    for (;;) {
        ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0) {
            output.append(buffer, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    ::close(pipeFds[0]);
    int status = 0;
    // Reaps the child so that no zombie remains, retrying when a signal interrupts the wait.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A helper that could not run its program exits with 127.
    outcome.started = !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
    // Output counts only with exit status 0. Trailing line breaks are cut, and if nothing is left
    // the path stays unset.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
        if (!output.empty()) outcome.path = output;
    }
    return outcome;
}

// Turns a semicolon list into a space-separated one, skipping empty pieces: "*.json;;*.txt" gives
// "*.json *.txt".
std::string patterns(const FileFilter& filter) {
    std::string out;
    std::size_t start = 0;
    const std::string& ext = filter.extension;
    while (start <= ext.size()) {
        std::size_t end = ext.find(';', start);
        if (end == std::string::npos) end = ext.size();
        std::string one = ext.substr(start, end - start);
        if (!one.empty()) out += (out.empty() ? "" : " ") + one;
        // Steps past the semicolon. After the last piece this exceeds the size and ends the loop:
        // for "*.json", 6 characters long, start becomes 7.
        start = end + 1;
    }
    return out;
}

std::vector<std::string> zenityArgs(const FileDialogRequest& request) {
    std::vector<std::string> args = {"zenity", "--file-selection"};
    if (request.kind == FileDialogRequest::Kind::Save) {
        args.push_back("--save");
        args.push_back("--confirm-overwrite");
        args.push_back("--filename=" + request.suggestedName);
    }
    for (const auto& filter : request.filters) args.push_back("--file-filter=" + filter.description + " | " + patterns(filter));
    return args;
}

std::vector<std::string> kdialogArgs(const FileDialogRequest& request) {
    std::string filter;
    // kdialog wants the patterns before the description and one filter per line, such as
    // "*.json|JSON"; zenity takes the description first.
    for (const auto& f : request.filters) filter += (filter.empty() ? "" : "\n") + patterns(f) + "|" + f.description;
    // The start path is positional, so "." fills its place when no name is suggested and keeps the
    // filter in the next one.
    if (request.kind == FileDialogRequest::Kind::Save)
        return {"kdialog", "--getsavefilename", request.suggestedName.empty() ? "." : request.suggestedName, filter};
    return {"kdialog", "--getopenfilename", ".", filter};
}

}  // namespace

std::optional<std::string> run(const FileDialogRequest& request) {
    Outcome zenity = runHelper(zenityArgs(request));
    // Returned even without a path, so dismissing zenity does not open a second dialog.
    if (zenity.started) return zenity.path;
    Outcome kdialog = runHelper(kdialogArgs(request));
    if (kdialog.started) return kdialog.path;
    Log::engine("No file dialog is available (install zenity or kdialog)");
    return std::nullopt;
}

}  // namespace DesktopFileDialog

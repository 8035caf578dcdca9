/*
 * Runs a desktop file dialog as a child process and reads its answer through pipes. The caller
 * finds the program and builds its arguments, starts it, then polls until a choice, a cancellation
 * or a failure is reported. The process id and the two pipe ends describe the one running dialog,
 * and starting another or destroying the object ends it. Standard output carries the chosen path;
 * standard error goes to the trace line by line.
 */
#include "platform/FileDialogProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/Trace.h"

extern char** environ;

namespace {

// A dialog that prints more than this is not answering with a path.
constexpr std::size_t MAX_OUTPUT = 64 * 1024;

// Rewrites a ";" list for the dialog and drops empty parts: "json;*.txt;.xml" with a space as
// separator gives "*.json *.txt *.xml".
std::string patterns(const FileFilter& filter, const char* separator) {
    std::string out;
    std::size_t start = 0;
    const std::string& all = filter.extension;
    while (start <= all.size()) {
        std::size_t end = all.find(';', start);
        if (end == std::string::npos) end = all.size();
        std::string one = all.substr(start, end - start);
        // "json" and "*.json" both mean files ending ".json".
        if (!one.empty() && one.find('*') == std::string::npos) one = (one.front() == '.' ? "*" : "*.") + one;
        if (!one.empty()) out += (out.empty() ? "" : separator) + one;
        start = end + 1;
    }
    return out;
}

std::string withSlash(const std::string& folder) {
    return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

// Keeps the other flags and makes an empty pipe return at once, so poll() does not stall while the
// dialog is open.
void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

FileDialogProgram::~FileDialogProgram() { terminate(); }

const char* FileDialogProgram::toolName(Tool tool) { return tool == Tool::Zenity ? "zenity" : "kdialog"; }

std::string FileDialogProgram::findOnPath(const std::string& name, const std::string& searchPath) {
    // A name with a slash is already a path and is not searched for.
    if (name.empty() || name.find('/') != std::string::npos) return "";
    std::size_t start = 0;
    while (start <= searchPath.size()) {
        std::size_t end = searchPath.find(':', start);
        if (end == std::string::npos) end = searchPath.size();
        std::string folder = searchPath.substr(start, end - start);
        // Moved on before the checks below, so that continue reaches the next folder.
        start = end + 1;
        // Only absolute folders: an empty or relative entry would mean the working folder.
        if (folder.empty() || folder.front() != '/') continue;
        std::string candidate = withSlash(folder) + name;
        struct stat info {};
        // Directories can pass the X_OK test as well, hence the check for a regular file. stat()
        // follows links, so a link to a program counts.
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

// Each element reaches the program as one argument with no shell between, so spaces and quotes in
// titles or names need no escaping.
std::vector<std::string> FileDialogProgram::arguments(Tool tool, const FileDialogRequest& request,
                                                      const std::string& startFolder) {
    const bool save = request.kind == FileDialogRequest::Kind::Save;
    const std::string title = !request.title.empty() ? request.title : (save ? "Save file" : "Open file");
    std::vector<std::string> args;
    if (tool == Tool::Zenity) {
        args = {"--file-selection", "--title=" + title};
        if (save) {
            args.push_back("--save");
            args.push_back("--confirm-overwrite");
            args.push_back("--filename=" + withSlash(startFolder) + request.suggestedName);
        } else {
            // The trailing slash makes zenity open the folder itself instead of selecting it in
            // its parent.
            args.push_back("--filename=" + withSlash(startFolder));
            for (const FileFilter& filter : request.filters)
                args.push_back("--file-filter=" + filter.description + " | " + patterns(filter, " "));
        }
        return args;
    }
    args = {"--title", title};
    if (save) {
        args.push_back("--getsavefilename");
        args.push_back(withSlash(startFolder) + request.suggestedName);
    } else {
        args.push_back("--getopenfilename");
        args.push_back(startFolder);
    }
    // kdialog takes all filters as one argument with a line for each, such as "Saves (*.json)",
    // and it has to follow the start path.
    std::string filters;
    for (const FileFilter& filter : request.filters)
        filters += (filters.empty() ? "" : "\n") + filter.description + " (" + patterns(filter, " ") + ")";
    if (!filters.empty()) args.push_back(filters);
    return args;
}

bool FileDialogProgram::start(const std::string& program, const std::vector<std::string>& arguments) {
    // Ends an earlier dialog before its process id and pipes are overwritten.
    terminate();
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
    name_ = program.substr(program.find_last_of('/') + 1);
    int outPipe[2], errPipe[2];
    // O_CLOEXEC closes these descriptors in the child when the dialog starts; the copies made by
    // adddup2 do not carry the flag and stay open as its output streams.
    if (::pipe2(outPipe, O_CLOEXEC) != 0) {
        Log::engine("The file dialog " + name_ + " could not start: " + std::strerror(errno));
        return false;
    }
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        Log::engine("The file dialog " + name_ + " could not start: " + std::strerror(errno));
        ::close(outPipe[0]);
        ::close(outPipe[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    std::vector<std::string> all;
    all.push_back(program);
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers refer to the strings in all, which must stay unchanged until the spawn is
    // done.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // Returns the error number instead of setting errno, and does not search PATH, so program has
    // to be a usable path.
    const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    // The parent's write ends are closed next on success and failure alike: while one stayed open,
    // reading would not reach end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (error != 0) {
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        Log::engine("The file dialog " + name_ + " could not start: " + std::strerror(error));
        return false;
    }
    pid_ = pid;
    out_ = outPipe[0];
    err_ = errPipe[0];
    setNonBlocking(out_);
    setNonBlocking(err_);
    output_.clear();
    errors_.clear();
    return true;
}

void FileDialogProgram::readPipes() {
    char buffer[4096];
    for (int* fd : {&out_, &err_}) {
        while (*fd >= 0) {
            const ssize_t n = ::read(*fd, buffer, sizeof buffer);
            if (n > 0) {
                std::string& into = fd == &out_ ? output_ : errors_;
                // Beyond the limit the bytes are still read but dropped, so the dialog does not
                // block on a full pipe. The last block kept may overshoot the limit by less than
                // its own size.
                if (into.size() < MAX_OUTPUT) into.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n == 0) {  // the program closed it
                ::close(*fd);
                *fd = -1;
            }
            break;  // EAGAIN: nothing more now
        }
    }
    flushErrors(false);
}

// With all false an unfinished last line waits for its rest: "warn" followed later by "ing\n" is
// traced once, as "warning".
void FileDialogProgram::flushErrors(bool all) {
    std::size_t end;
    while ((end = errors_.find('\n')) != std::string::npos) {
        Log::engine(name_ + ": " + errors_.substr(0, end));
        errors_.erase(0, end + 1);
    }
    if (all && !errors_.empty()) {
        Log::engine(name_ + ": " + errors_);
        errors_.clear();
    }
}

// Can run repeatedly, since -1 marks an end that is already closed.
void FileDialogProgram::closePipes() {
    for (int* fd : {&out_, &err_})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
}

// Gives the outcome once: the process id is cleared when the dialog has ended, so another call
// reports that none is running.
FileDialogProgram::Result FileDialogProgram::poll() {
    Result result;
    if (pid_ <= 0) {
        result.kind = Result::Kind::Failed;
        result.text = "no dialog is running";
        return result;
    }
    // Drained at every poll, because a dialog that filled a pipe would wait for room and not exit.
    readPipes();
    int status = 0;
    pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == 0 || (done < 0 && errno == EINTR)) return result;  // still running
    // The process is no longer ours to signal; forgetting its id keeps terminate() from hitting
    // another process that received the same number.
    pid_ = -1;
    readPipes();  // what it wrote just before it ended
    closePipes();
    flushErrors(true);
    if (done < 0) {
        result.kind = Result::Kind::Failed;
        result.text = name_ + " could not be waited for: " + std::strerror(errno);
        return result;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        // Only the first line counts; without a newline, find gives npos and substr takes
        // everything.
        std::string line = output_.substr(0, output_.find('\n'));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) {
            result.kind = Result::Kind::Chosen;
            result.text = line;
            return result;
        }
        result.kind = Result::Kind::Failed;
        result.text = name_ + " exited with status 0 but named no file";
        return result;
    }
    // Both dialog programs exit with 1 when the user cancels.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 1) {
        result.kind = Result::Kind::Cancelled;
        return result;
    }
    result.kind = Result::Kind::Failed;
    result.text = WIFEXITED(status) ? name_ + " exited with status " + std::to_string(WEXITSTATUS(status))
                                    : name_ + " ended by signal " + std::to_string(WTERMSIG(status));
    return result;
}

void FileDialogProgram::terminate() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        // A dialog that ignores SIGTERM is killed after a short grace.
        for (int i = 0; i < 50; ++i) {
            // Collecting the status also removes the ended child from the process table. An error
            // other than an interruption means there is nothing to wait for. The 50 rounds of 10
            // ms allow about half a second.
            pid_t done = ::waitpid(pid_, &status, WNOHANG);
            if (done == pid_ || (done < 0 && errno != EINTR)) {
                pid_ = -1;
                break;
            }
            ::usleep(10000);
        }
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            // SIGKILL cannot be ignored, so a blocking wait is fine here; it is repeated only when
            // a signal interrupts it.
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            pid_ = -1;
        }
    }
    closePipes();
}

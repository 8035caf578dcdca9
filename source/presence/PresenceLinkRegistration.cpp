/*
 * Builds a desktop entry for the running executable, writes it to the user's applications folder
 * and asks xdg-mime to make it the default for the link scheme. registerScheme() drives the steps
 * and gives up at the first one that fails, so xdg-mime runs only after an entry was written. The
 * helpers report failure as an empty optional.
 */
#include "presence/PresenceLinkRegistration.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

extern char** environ;

namespace {

// Resolves Linux's /proc/self/exe link, which gives the program's real path whatever the working
// directory or argv[0] is.
std::optional<std::string> runningExecutable() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || path.empty()) return std::nullopt;
    return path.string();
}

// The path as one quoted argument of an Exec key: inside the quotes ", `, $
// and \ take a backslash; then the value's own escaping doubles every
// backslash, and % is written %%.
std::optional<std::string> quotedExecArgument(std::string_view path) {
    std::string quoted = "\"";
    for (char c : path) {
        // A control character such as a newline would end the Exec line early, so the path is
        // refused. The unsigned cast keeps UTF-8 bytes from 0x80 up from counting as negative, and
        // so as below 0x20.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    // The second pass must follow the first, because it also doubles the backslashes added there:
    // /a$b% becomes "/a\$b%" and then "/a\\$b%%". One backslash in the path ends up as four.
    std::string value;
    for (char c : quoted) {
        if (c == '\\') value += "\\\\";
        else if (c == '%') value += "%%";
        else value += c;
    }
    return value;
}

// Starts the tool directly, without a shell, so the arguments need no shell quoting. Its input and
// output go to /dev/null, and the call blocks until the tool ends.
void runQuietly(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    // The pointers borrow from arguments, which must outlive the spawn; the closing null marks the
    // end of the list.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) return;  // the tool is not installed
    int status = 0;
    // Waiting reaps the child so that no zombie is left, and a wait interrupted by a signal is
    // repeated. The exit status is not used.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

bool PresenceLinkRegistration::isValidId(std::string_view applicationId) {
    if (applicationId.empty() || applicationId.size() > 32) return false;
    for (char c : applicationId)
        if (c < '0' || c > '9') return false;
    return true;
}

std::optional<std::string> PresenceLinkRegistration::entryFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative or empty value is passed over and HOME is tried next.
    if (dataHome && *dataHome == '/') return std::string(dataHome) + "/applications";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::string(home) + "/.local/share/applications";
    return std::nullopt;
}

std::optional<std::string> PresenceLinkRegistration::entryText(std::string_view applicationId,
                                                               std::string_view executable) {
    // The "%u" below is added after the path was escaped, so it stays a field code that the
    // launcher replaces with the link.
    auto command = quotedExecArgument(executable);
    if (!command) return std::nullopt;
    std::string id(applicationId);
    return "[Desktop Entry]\n"
           "Name=Game " + id + "\n"
           "Exec=" + *command + " %u\n"
           "Type=Application\n"
           "NoDisplay=true\n"
           "Categories=Discord;Games;\n"
           "MimeType=x-scheme-handler/discord-" + id + ";\n";
}

void PresenceLinkRegistration::registerScheme(std::string_view applicationId) {
    if (!isValidId(applicationId)) return;
    auto folder = entryFolder();
    auto executable = runningExecutable();
    if (!folder || !executable) return;
    auto text = entryText(applicationId, *executable);
    if (!text) return;

    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    if (error) return;
    std::string fileName = "discord-" + std::string(applicationId) + ".desktop";
    {
        // The inner scope closes the file before xdg-mime starts, so the tool finds the complete
        // entry. An older entry of the same name is overwritten.
        std::ofstream file(*folder + "/" + fileName, std::ios::binary | std::ios::trunc);
        if (!file) return;
        file << *text;
        if (!file) return;
    }
    runQuietly({"xdg-mime", "default", fileName, "x-scheme-handler/discord-" + std::string(applicationId)});
}

#pragma once
// A desktop dialog program (zenity or kdialog) run as a child process: found
// by walking the folders of PATH, started without a shell (one argument per
// vector element), its answer read without blocking the frame loop. Standard
// input is /dev/null; what it writes to standard error goes to the trace log.
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/FileDialogRequest.h"

class FileDialogProgram {
public:
    enum class Tool { Zenity, Kdialog };

    struct Result {
        enum class Kind { Running, Chosen, Cancelled, Failed };
        Kind kind = Kind::Running;
        // Chosen: the path (its line break removed). Failed: what went wrong.
        std::string text;
    };

    FileDialogProgram() = default;
    FileDialogProgram(const FileDialogProgram&) = delete;
    FileDialogProgram& operator=(const FileDialogProgram&) = delete;
    // A program still running is terminated and reaped.
    ~FileDialogProgram();

    static const char* toolName(Tool tool);
    // The full path of an executable regular file called name in one of the
    // folders of searchPath (a PATH value), "" when there is none.
    static std::string findOnPath(const std::string& name, const std::string& searchPath);
    // The arguments after the program's name. startFolder is absolute; a save
    // proposes startFolder/suggestedName.
    static std::vector<std::string> arguments(Tool tool, const FileDialogRequest& request,
                                              const std::string& startFolder);

    // Starts program with arguments; false (and a trace line) when it cannot.
    bool start(const std::string& program, const std::vector<std::string>& arguments);
    bool running() const { return pid_ > 0; }
    // Reads what arrived and checks whether the program ended; never waits.
    Result poll();
    // Ends a running program and reaps it.
    void terminate();

private:
    void readPipes();
    void closePipes();
    void flushErrors(bool all);

    std::string name_;
    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::string output_;
    std::string errors_;
};

// Stands in for a desktop dialog program (installed as "zenity" and
// "kdialog" in a test's own folder on PATH): writes its process id and its
// arguments, one per line, to $FAKE_DIALOG_LOG and answers as
// $FAKE_DIALOG_ANSWER says: "path:<path>" prints the path and exits 0,
// "empty" exits 0 naming nothing, "slow:<path>" answers a path after half a
// second, "hang" waits until it is ended, "crash" aborts, and a number exits
// with that status.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (const char* log = std::getenv("FAKE_DIALOG_LOG")) {
        if (FILE* out = std::fopen(log, "w")) {
            std::fprintf(out, "%d\n", static_cast<int>(::getpid()));
            for (int i = 0; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
            std::fclose(out);
        }
    }
    const std::string answer = std::getenv("FAKE_DIALOG_ANSWER") ? std::getenv("FAKE_DIALOG_ANSWER") : "1";
    std::fprintf(stderr, "stand-in dialog running\n");
    if (answer.rfind("path:", 0) == 0) {
        std::printf("%s\n", answer.c_str() + 5);
        return 0;
    }
    if (answer.rfind("slow:", 0) == 0) {
        ::usleep(500000);
        std::printf("%s\n", answer.c_str() + 5);
        return 0;
    }
    if (answer == "empty") return 0;
    if (answer == "hang") {
        for (;;) ::pause();
    }
    if (answer == "crash") std::abort();
    return std::atoi(answer.c_str());
}

#include "platform/sdl/QuitSignals.h"

#include <signal.h>

namespace {

// What the handler touches: the count it keeps, and the actions install
// sets once.
volatile sig_atomic_t quitRequests = 0;
struct sigaction previousInterrupt;
struct sigaction previousTerminate;
struct sigaction ours;

// Ends the process as the signal's default action does.
void endBy(int signal) {
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void passOn(int signal, siginfo_t* info, void* context) {
    const struct sigaction& previous = signal == SIGINT ? previousInterrupt : previousTerminate;
    if (previous.sa_flags & SA_SIGINFO) {
        if (previous.sa_sigaction) previous.sa_sigaction(signal, info, context);
    } else if (previous.sa_handler == SIG_DFL) {
        endBy(signal);
        return;
    } else if (previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
    }
    // A handler of the old kind puts itself back with signal(): put ours back.
    sigaction(signal, &ours, nullptr);
}

void onQuitSignal(int signal, siginfo_t* info, void* context) {
    if (quitRequests++ > 0) {
        endBy(signal);
        return;
    }
    passOn(signal, info, context);
}

}  // namespace

void QuitSignals::install() {
    // Once per process: a second install would pass signals on to itself.
    static bool installed = false;
    if (installed) return;
    installed = true;
    ours = {};
    ours.sa_sigaction = onQuitSignal;
    ours.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&ours.sa_mask);
    sigaction(SIGINT, &ours, &previousInterrupt);
    sigaction(SIGTERM, &ours, &previousTerminate);
}

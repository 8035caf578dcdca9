// The first title frame of the real binary in a window, from the moment the
// process is started to its first swapped frame, beside a bare SDL + GL
// program that opens the same window and swaps once (bench/programs). Both run
// on a virtual X display of their own, with HOME and the XDG folders in a
// scratch folder and a save that has answered the flashing-lights warning, so
// the first frame is the title's. The time is wall time (the process's own
// CPU time up to the swap is the cpu_ms counter); the step counters are the
// game's start-up marks (ASHENMOOR_STARTUP_TIMES), in ms from the start.
// quad_ms is the bare program with one textured quad in its frame: the
// driver's price of a first draw, which the game's first frame pays too.
// STARTUP_BENCH_BEFORE=<path of another build of the game> runs that binary
// too, in the same game folder, beside the others (before_ms, x_before).
// Medians (load = the machine's load average while it ran):
//   first marks only: 131 ms mean, 1.76x bare (load 5); 366 ms, 1.71x bare, cpu 103 ms (load 67)
//   first frame at once, video alone, audio on a thread: 292 ms, 1.37x bare, cpu 99 ms, 0.80x the above (load 67)
//   the same, five runs: 208-337 ms, 1.29-2.1x bare (most 1.35-1.7), cpu 98-105 ms against 104-113 before,
//   bare cpu 72-75 ms, one quad 84-89 ms; 0.71-1.26x the marks-only build beside it (load 16-27)
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double secondsNow() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

// A started child process with its standard output on a pipe; ended (TERM,
// then KILL after a deadline) when it goes.
class Child {
public:
    Child(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& folder,
          int extraFd = -1) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        std::vector<char*> argv, envp;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only async-signal-safe calls between fork and exec.
            int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(out[1], STDOUT_FILENO);
            if (quiet >= 0) ::dup2(quiet, STDERR_FILENO);
            if (extraFd >= 0) ::dup2(extraFd, 3);
            if (::chdir(folder.c_str()) != 0) ::_exit(127);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(out[1]);
        out_ = out[0];
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            if (!reap(5.0)) {
                ::kill(pid_, SIGKILL);
                reap(5.0);
            }
        }
        if (out_ >= 0) ::close(out_);
    }

    // The next line of output, or nothing once the deadline (absolute seconds) passes or the output ends.
    std::optional<std::string> readLine(double deadline) {
        for (;;) {
            if (std::size_t end = buffer_.find('\n'); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            double left = deadline - secondsNow();
            if (out_ < 0 || left <= 0) return std::nullopt;
            pollfd entry{out_, POLLIN, 0};
            if (::poll(&entry, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
            char chunk[4096];
            ssize_t got = ::read(out_, chunk, sizeof chunk);
            if (got <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(got));
        }
    }

private:
    bool reap(double seconds) {
        double deadline = secondsNow() + seconds;
        while (secondsNow() < deadline) {
            if (::waitpid(pid_, nullptr, WNOHANG) != 0) {
                pid_ = -1;
                return true;
            }
            ::usleep(2000);
        }
        return false;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
};

// Xvfb on a display number of its choosing, ended with the benchmark.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int numberPipe[2];
        if (::pipe(numberPipe) != 0) return;
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        server_ = std::make_unique<Child>(std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0",
                                                                   "1280x720x24", "-nolisten", "tcp"},
                                          env, "/", numberPipe[1]);
        ::close(numberPipe[1]);
        std::string number;
        double deadline = secondsNow() + 20;
        char c;
        pollfd entry{numberPipe[0], POLLIN, 0};
        while (secondsNow() < deadline && ::poll(&entry, 1, 100) >= 0) {
            if (!(entry.revents & (POLLIN | POLLHUP))) continue;
            if (::read(numberPipe[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        ::close(numberPipe[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    const std::string& name() const { return name_; }

private:
    std::unique_ptr<Child> server_;
    std::string name_;
};

// The start-up marks of one run, in seconds from the moment the process was started.
struct StartRun {
    std::map<std::string, double> steps;
    double swapped = -1;
    double cpu = -1;
};

// "[engine] start-up: STEP at T s, cpu C s"
bool parseMark(const std::string& line, std::string& step, double& at, double& cpu) {
    static const std::string prefix = "[engine] start-up: ";
    std::size_t start = line.find(prefix);
    if (start == std::string::npos) return false;
    std::size_t atPos = line.rfind(" at ");
    if (atPos == std::string::npos || atPos < start + prefix.size()) return false;
    step = line.substr(start + prefix.size(), atPos - start - prefix.size());
    return std::sscanf(line.c_str() + atPos, " at %lf s, cpu %lf s", &at, &cpu) == 2;
}

StartRun runUntilFirstSwap(const std::vector<std::string>& args, const std::vector<std::string>& env,
                           const std::string& folder) {
    StartRun run;
    double started = secondsNow();
    Child child(args, env, folder);
    double deadline = started + 60;
    while (std::optional<std::string> line = child.readLine(deadline)) {
        std::string step;
        double at = 0, cpu = 0;
        if (!parseMark(*line, step, at, cpu)) continue;
        run.steps[step] = at - started;
        if (step == "first frame swapped") {
            run.swapped = at - started;
            run.cpu = cpu;
            break;
        }
    }
    return run;
}

// A scratch home with a save that has answered the warning.
struct ScratchHome {
    ScratchHome() {
        root = fs::temp_directory_path() / ("startup-bench-" + std::to_string(::getpid()));
        fs::create_directories(root / "home" / ".config");
        fs::create_directories(root / "home" / ".local" / "share");
        fs::create_directories(root / "home" / ".cache");
        fs::create_directories(root / "runtime");
        fs::create_directories(root / "saves" / "wickerbell42");
        std::ofstream(root / "saves" / "wickerbell42" / "tamble.json") << R"({"flashing": true})";
    }
    ~ScratchHome() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    std::vector<std::string> environment(const std::string& display) const {
        std::vector<std::string> env;
        static const char* replaced[] = {"DISPLAY=", "WAYLAND_DISPLAY=", "HOME=", "XDG_", "ASHENMOOR_STARTUP_TIMES="};
        for (char** e = environ; *e; ++e) {
            bool keep = true;
            for (const char* prefix : replaced) keep = keep && std::strncmp(*e, prefix, std::strlen(prefix)) != 0;
            if (keep) env.emplace_back(*e);
        }
        env.push_back("DISPLAY=" + display);
        env.push_back("HOME=" + (root / "home").string());
        env.push_back("XDG_CONFIG_HOME=" + (root / "home" / ".config").string());
        env.push_back("XDG_DATA_HOME=" + (root / "home" / ".local" / "share").string());
        env.push_back("XDG_CACHE_HOME=" + (root / "home" / ".cache").string());
        env.push_back("XDG_RUNTIME_DIR=" + (root / "runtime").string());
        env.push_back("ASHENMOOR_STARTUP_TIMES=1");
        return env;
    }
    fs::path root;
};

// The step counters' names.
const std::pair<const char*, const char*> kSteps[] = {
    {"main entered", "main"},           {"SDL started", "sdl"},
    {"window open", "window"},          {"GL context made", "gl"},
    {"libraries preloaded", "preload"}, {"game made", "game"},
    {"title settings read", "settings"}, {"title created", "title"},
};

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The runs of one program: wall times to the swap, CPU times, and the moments of its steps.
struct Runs {
    std::vector<std::string> args;
    std::vector<double> swapped, cpu;
    std::map<std::string, std::vector<double>> steps;
    bool add(const StartRun& run) {
        if (run.swapped < 0) return false;
        swapped.push_back(run.swapped);
        cpu.push_back(run.cpu);
        for (const auto& [step, at] : run.steps) steps[step].push_back(at);
        return true;
    }
    double step(const std::string& name) const {
        auto found = steps.find(name);
        return found == steps.end() ? 0 : median(found->second) * 1000;
    }
};

// Medians in the counters: a shared machine's stray slow start moves a mean.
void BM_FirstTitleFrameWindowed(benchmark::State& state) {
    VirtualDisplay display;
    if (display.name().empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    ScratchHome home;
    std::vector<std::string> env = home.environment(display.name());
    Runs game{{STARTUP_BENCH_GAME, "--save-root=" + (home.root / "saves").string()}};
    Runs bare{{STARTUP_BENCH_BARE}};
    Runs quad{{STARTUP_BENCH_BARE, "--textured-quad"}};
    Runs before;
    if (const char* path = std::getenv("STARTUP_BENCH_BEFORE"); path && *path) {
        before.args = game.args;
        before.args[0] = path;
    }
    for (auto _ : state) {
        bool swapped = bare.add(runUntilFirstSwap(bare.args, env, STARTUP_BENCH_GAME_DIR)) &&
                       game.add(runUntilFirstSwap(game.args, env, STARTUP_BENCH_GAME_DIR)) &&
                       quad.add(runUntilFirstSwap(quad.args, env, STARTUP_BENCH_GAME_DIR)) &&
                       (before.args.empty() || before.add(runUntilFirstSwap(before.args, env, STARTUP_BENCH_GAME_DIR)));
        if (!swapped) {
            state.SkipWithError("a program never swapped its first frame");
            return;
        }
        state.SetIterationTime(game.swapped.back());
    }
    const double gameMs = median(game.swapped) * 1000, bareMs = median(bare.swapped) * 1000;
    state.counters["median_ms"] = gameMs;
    state.counters["bare_ms"] = bareMs;
    state.counters["x_bare"] = bareMs > 0 ? gameMs / bareMs : 0;
    state.counters["quad_ms"] = median(quad.swapped) * 1000;
    state.counters["cpu_ms"] = median(game.cpu) * 1000;
    state.counters["bare_cpu_ms"] = median(bare.cpu) * 1000;
    state.counters["quad_cpu_ms"] = median(quad.cpu) * 1000;
    if (!before.swapped.empty()) {
        state.counters["before_ms"] = median(before.swapped) * 1000;
        state.counters["before_cpu_ms"] = median(before.cpu) * 1000;
        state.counters["x_before"] = gameMs / (median(before.swapped) * 1000);
    }
    state.counters["bare_sdl"] = bare.step("SDL started");
    state.counters["bare_window"] = bare.step("window open");
    for (const auto& [step, name] : kSteps) state.counters[name] = game.step(step);
}
BENCHMARK(BM_FirstTitleFrameWindowed)->UseManualTime()->Iterations(12)->Unit(benchmark::kMillisecond);

}  // namespace

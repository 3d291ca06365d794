// Start-up against its floor: the time from starting a process to its first frame on screen (the
// moment its first present returns), for the game's first screen and for a bare SDL2 program with
// the same window and renderer (startup_bare), run in turns in one run, both renderers. The game
// starts as a player's second start does: its data folder and sprite cache exist (a first run fills
// them, uncounted); a third column starts it on an empty sprite cache. Needs a display:
//   xvfb-run -a build/bench/startup_bench [runs]      (runs: at least 5, default 7)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {
long long NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Runs the program; returns the milliseconds from the spawn to the first frame it reports, or -1.
double TimeToFirstFrame(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    long long start = NowNs();
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    size_t at = text.find("first frame: ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) return -1;
    long long stamp = std::atoll(text.c_str() + at + 13);
    return static_cast<double>(stamp - start) / 1e6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::atoi(argv[1]) : 7;
    if (runs < 5) runs = 5;
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "startup_bench: no display (run it under xvfb-run -a)\n");
        return 2;
    }
    fs::path here = fs::canonical("/proc/self/exe").parent_path();
    std::string game = (here.parent_path() / "mirelo").string(), bare = (here / "startup_bare").string();
    std::string scratch = (fs::temp_directory_path() / "mirelo-startup-XXXXXX").string();
    if (!mkdtemp(scratch.data())) return 2;
    std::string data = scratch + "/data", cache = scratch + "/cache";
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);

    std::printf("start-up to the first frame on screen, ms, medians of %d runs in turns\n", runs);
    std::printf("%-10s %8s %8s %7s %14s\n", "renderer", "floor", "game", "ratio", "empty cache");
    int failures = 0;
    for (bool software : {false, true}) {
        std::vector<std::string> floorCmd{bare}, gameCmd{game, "--data-dir", data, "--frames", "1", "--stamp-first-frame"};
        if (software) floorCmd.push_back("--software"), gameCmd.push_back("--software");
        TimeToFirstFrame(floorCmd);   // warm the page cache; the game's run makes its data and sprite cache
        TimeToFirstFrame(gameCmd);
        std::vector<double> floorMs, gameMs, coldMs;
        for (int i = 0; i < runs; ++i) {
            floorMs.push_back(TimeToFirstFrame(floorCmd));
            gameMs.push_back(TimeToFirstFrame(gameCmd));
            // Only the game's own cache: the GL driver keeps its compiled shaders in the same
            // folder, and a player's second start (and the floor's every start) has them.
            std::error_code ec;
            fs::remove_all(fs::path(cache) / "mirelo", ec);
            coldMs.push_back(TimeToFirstFrame(gameCmd));
        }
        for (auto* v : {&floorMs, &gameMs, &coldMs})
            if (std::count(v->begin(), v->end(), -1.0)) ++failures;
        double f = Median(floorMs), g = Median(gameMs), c = Median(coldMs);
        std::printf("%-10s %8.1f %8.1f %6.2fx %14.1f\n", software ? "software" : "opengl", f, g, f > 0 ? g / f : 0, c);
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
    if (failures) std::fprintf(stderr, "startup_bench: a run failed or reported no first frame\n");
    return failures ? 1 : 0;
}

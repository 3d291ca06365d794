// Latency of one durable 4 KB preference write (its own transaction, WAL + synchronous FULL).
// Prints the median and the 99th percentile; the store lives in a temporary folder
// (or in the folder given as the first argument, to measure a particular disk).
#include "engine/platform/Prefs.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::string dir;
    if (argc > 1) {
        dir = argv[1];
    } else {
        char dirTemplate[] = "/tmp/mirelo-prefs-bench-XXXXXX";
        if (!mkdtemp(dirTemplate)) return 1;
        dir = dirTemplate;
    }
    const std::string path = dir + "/prefs_latency.db";
    if (!Prefs::Open(path)) return 1;

    constexpr int kWarmUp = 50;
    constexpr int kSamples = 2000;
    std::string value(4096, 'x');
    std::vector<double> micros;
    micros.reserve(kSamples);
    for (int i = 0; i < kWarmUp + kSamples; ++i) {
        value[static_cast<size_t>(i) % value.size()] = static_cast<char>('a' + i % 26);
        std::string key = "key" + std::to_string(i % 64);  // upserts over a small set, like the game
        auto start = std::chrono::steady_clock::now();
        if (!Prefs::SetString(key, value)) return 1;
        auto end = std::chrono::steady_clock::now();
        if (i >= kWarmUp) micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    Prefs::Close();
    std::filesystem::remove(path);
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
    if (argc <= 1) std::filesystem::remove(dir);

    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[static_cast<size_t>(q * (micros.size() - 1))]; };
    std::printf("prefs_latency: %d sets of 4 KB: median %.1f us, p99 %.1f us, max %.1f us\n", kSamples, at(0.5),
                at(0.99), micros.back());
    return 0;
}

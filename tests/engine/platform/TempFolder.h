/*
 * Scope guards for tests that touch the file system or the environment: each makes its change when
 * constructed and undoes it when destroyed. Copying is disabled because a copy would undo the same
 * change a second time.
 */
#pragma once
// A fresh folder under /tmp for one test, removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

struct TempFolder {
    TempFolder() {
        char name[] = "/tmp/mirelo-platform-XXXXXX";
        if (mkdtemp(name)) path = name;
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Creates the parent folders and replaces an existing file. The stream closes within its own
    // statement, so the text is on file when the path is returned.
    std::string Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = std::filesystem::path(path) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
    std::string path;
};

// Sets (or unsets, with nullptr) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const char* value) : name_(std::move(name)) {
        // The old value is copied because setenv may invalidate getenv's pointer; hadOld_ tells a
        // variable set to empty from an unset one.
        if (const char* old = std::getenv(name_.c_str())) old_ = old, hadOld_ = true;
        if (value) setenv(name_.c_str(), value, 1);
        else unsetenv(name_.c_str());
    }
    ~ScopedEnv() {
        if (hadOld_) setenv(name_.c_str(), old_.c_str(), 1);
        else unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_, old_;
    bool hadOld_ = false;
};

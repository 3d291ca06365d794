/*
 * Checks an address against a short list of schemes, then hands it either to an installed hook or
 * to xdg-open in a separate process. OpenWebUrl narrows the schemes and goes on through OpenUrl,
 * so the full check still applies. The hook is shared state under its own mutex.
 */
#include "engine/platform/OpenUrl.h"

#include "engine/platform/Log.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <mutex>

namespace {

std::mutex& HookMutex() {
    static std::mutex m;
    return m;
}
std::function<bool(const std::string&)>& Hook() {
    static std::function<bool(const std::string&)> hook;
    return hook;
}

std::string LowerScheme(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos) return "";
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

// Starts xdg-open in a grandchild so no zombie is left behind; a close-on-exec pipe tells us
// whether the exec itself worked.
bool Launch(const std::string& url) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    // Everything the children need is made before fork: after it only async-signal-safe calls.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        close(report[0]);
        pid_t grandchild = fork();
        if (grandchild == 0) {
            // A session of its own detaches the handler from the game's controlling terminal.
            setsid();
            int devnull = open("/dev/null", O_RDWR);
            if (devnull >= 0) {
                dup2(devnull, STDIN_FILENO);
                dup2(devnull, STDOUT_FILENO);
            }
            execvp(argv[0], const_cast<char* const*>(argv));
            int error = errno;
            ssize_t ignored = write(report[1], &error, sizeof error);
            (void)ignored;
            // With _exit instead of exit, the forked copy runs no atexit handlers and flushes no
            // inherited stdio buffers.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    // The parent's copy of the write end must go, or the read below would never see end of file.
    close(report[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int execError = 0;
    ssize_t n;
    while ((n = read(report[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    // A successful exec closes the pipe, so read gives 0; a failed one sends its errno, so n is
    // sizeof(int). A failed second fork also gives 0, which is why the child's exit status counts
    // too.
    bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
    if (!started) Log::Error("OpenUrl: cannot start xdg-open");
    return started;
}

}  // namespace

bool IsOpenableUrl(const std::string& url) {
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == ' ') return false;
    std::string scheme = LowerScheme(url);
    if (scheme == "http" || scheme == "https") return url.compare(scheme.size(), 3, "://") == 0 && url.size() > scheme.size() + 3;
    // "mailto:" alone is 7 characters, so something must follow it.
    return scheme == "mailto" && url.size() > 7;
}

bool OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("OpenUrl: refused " + url);
        return false;
    }
    std::function<bool(const std::string&)> hook;
    {
        std::lock_guard lock(HookMutex());
        // Copied so that it runs outside the lock and may itself call SetOpenUrlHook.
        hook = Hook();
    }
    Log::Info("OpenUrl: " + url);
    return hook ? hook(url) : Launch(url);
}

bool OpenWebUrl(const std::string& url) {
    const std::string scheme = LowerScheme(url);
    if (scheme != "http" && scheme != "https") {
        Log::Warning("OpenUrl: refused a non-web address " + url);
        return false;
    }
    return OpenUrl(url);
}

void SetOpenUrlHook(std::function<bool(const std::string&)> hook) {
    std::lock_guard lock(HookMutex());
    Hook() = std::move(hook);
}

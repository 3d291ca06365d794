/*
 * Finds a Java VM library, loads it and starts a VM in this process, or adopts one that is already
 * running. The result is kept in a mutex-guarded static, so the search and start-up happen once
 * and later calls get the same pointer. A failure fills the error text and caches nothing, so a
 * later call goes through the steps again. Sanitizer builds stop before loading anything.
 */
#include "game/bridge/EmbeddedJvm.h"

#include "engine/platform/Log.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC announces sanitizers through predefined macros, Clang through __has_feature; both end in one
// switch.
#define MIRELO_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define MIRELO_SANITIZED 1
#endif
#endif

namespace {
using CreateVm = jint (*)(JavaVM**, void**, void*);
using CreatedVms = jint (*)(JavaVM**, jsize, jsize*);

struct State {
    std::mutex mutex;
    JavaVM* vm = nullptr;
};
// Built on first use, which C++ makes thread-safe, so the mutex exists before anyone locks it.
State& Jvm() {
    static State state;
    return state;
}
}  // namespace

std::vector<std::string> EmbeddedJvm::LibraryCandidates() {
    std::vector<std::string> out;
    // An empty JAVA_HOME counts as unset; otherwise the candidate would be /lib/server/libjvm.so.
    if (const char* home = std::getenv("JAVA_HOME"); home && *home) out.push_back(std::string(home) + "/lib/server/libjvm.so");
#ifdef MIRELO_JVM_LIBRARY
    out.push_back(MIRELO_JVM_LIBRARY);
#endif
    out.push_back("libjvm.so");
    return out;
}

JavaVM* EmbeddedJvm::Get(const std::string& classPath, std::string& error) {
    State& st = Jvm();
    // Held through the whole start-up, so two threads cannot both try to create a VM.
    std::lock_guard lock(st.mutex);
    if (st.vm) return st.vm;
#ifdef MIRELO_SANITIZED
    // The VM's own signal handlers and a sanitizer's runtime do not share a process.
    (void)classPath;
    error = "the Java VM cannot run in a sanitizer build";
    return nullptr;
#else
    void* library = nullptr;
    std::string tried;
    for (const std::string& candidate : LibraryCandidates()) {
        library = dlopen(candidate.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (library) break;
        // dlerror has to be read before the next dlopen, which would replace its message.
        tried += "\n  " + candidate + ": " + dlerror();
    }
    if (!library) {
        error = "no Java VM found (install openjdk-17-jre-headless or set JAVA_HOME); tried:" + tried;
        return nullptr;
    }
    auto create = reinterpret_cast<CreateVm>(dlsym(library, "JNI_CreateJavaVM"));
    auto created = reinterpret_cast<CreatedVms>(dlsym(library, "JNI_GetCreatedJavaVMs"));
    if (!create || !created) {
        error = "the Java VM library has no JNI_CreateJavaVM";
        return nullptr;
    }
    // A VM that someone else in the process started already is the one to use.
    JavaVM* existing = nullptr;
    jsize count = 0;
    // An adopted VM keeps the class path it was started with; the one passed in has no effect.
    if (created(&existing, 1, &count) == JNI_OK && count > 0) return st.vm = existing;

    // The options point into this string, so it must live until the create call returns.
    std::string classPathOption = "-Djava.class.path=" + classPath;
    JavaVMOption options[] = {
        {const_cast<char*>(classPathOption.c_str()), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},                 // Ctrl-C and SIGTERM stay the game's
        {const_cast<char*>("-XX:-UsePerfData"), nullptr},     // no files in the temporary folder
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},     // few threads, quick start
        {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
        {const_cast<char*>("-Xmx128m"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(sizeof options / sizeof options[0]);
    args.options = options;
    // An option the VM does not know makes the start fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    // On success the calling thread is already attached to the new VM.
    if (jint rc = create(&vm, reinterpret_cast<void**>(&env), &args); rc != JNI_OK) {
        error = "the Java VM did not start (JNI error " + std::to_string(rc) + ")";
        return nullptr;
    }
    Log::Info("EmbeddedJvm started, class path:" + classPath);
    return st.vm = vm;
#endif
}

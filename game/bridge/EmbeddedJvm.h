#pragma once
// A Java VM inside a desktop process, for the JNI bridge off the phone (the try-out with
// --bridge jni and the bridge's tests). libjvm is loaded at run time, so the game starts without a
// JDK and says clearly when it needs one. A process has at most one VM; it lives until the end.
#include <jni.h>

#include <string>
#include <vector>

class EmbeddedJvm {
public:
    // The process's VM, started on the first call with this class path (later calls return it
    // whatever they pass). nullptr with `error` when no libjvm loads or the VM does not start.
    static JavaVM* Get(const std::string& classPath, std::string& error);
    // Where libjvm is looked for, in order: $JAVA_HOME, the JDK found at build time, the loader's path.
    static std::vector<std::string> LibraryCandidates();
};

/*
 * Opens libcurl at run time and fills a table of its functions, kept once per file name. Only
 * complete, initialised tables are stored, so a failed load is tried again on the next call.
 */
#include "engine/platform/CurlLibrary.h"

#include "engine/platform/SharedLibrary.h"

#include <map>

const CurlLibrary* CurlLibrary::Load(const std::string& file, std::string& error) {
    // Kept for the process (never freed), so the client's teardown at exit may still call it.
    static auto* loaded = new std::map<std::string, CurlLibrary>;
    if (auto it = loaded->find(file); it != loaded->end()) return &it->second;
    void* library = SharedLibrary::Open(file, error);
    if (!library) return nullptr;
    CurlLibrary calls;
    bool bound = true;
// The && stops binding at the first failure, so `error` still names that call.
#define MIRELO_CURL_BIND(name) bound = bound && SharedLibrary::Bind(library, "curl_" #name, calls.name, error);
    MIRELO_CURL_FUNCTIONS(MIRELO_CURL_BIND)
#undef MIRELO_CURL_BIND
    if (!bound) {
        error = file + ": " + error;
        return nullptr;
    }
    if (calls.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        error = file + ": cannot initialise libcurl";
        return nullptr;
    }
    return &loaded->emplace(file, calls).first->second;
}

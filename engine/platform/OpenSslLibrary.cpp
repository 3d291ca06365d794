/*
 * Opens the two libraries, looks up each listed function by name and fills a struct of pointers
 * that callers share. A finished struct is cached under its pair of file names; a failed attempt
 * is not.
 */
#include "engine/platform/OpenSslLibrary.h"

#include "engine/platform/SharedLibrary.h"

#include <map>
#include <utility>

const OpenSslLibrary* OpenSslLibrary::Load(std::string& error, const std::string& cryptoFile,
                                           const std::string& sslFile) {
    // Kept for the process (never freed), like the libraries themselves.
    static auto* loaded = new std::map<std::pair<std::string, std::string>, OpenSslLibrary>;
    const auto files = std::make_pair(cryptoFile, sslFile);
    if (auto it = loaded->find(files); it != loaded->end()) return &it->second;
    void* crypto = SharedLibrary::Open(cryptoFile, error);
    if (!crypto) return nullptr;
    void* ssl = SharedLibrary::Open(sslFile, error);
    if (!ssl) return nullptr;
    OpenSslLibrary calls;
    bool bound = true;
// The && skips the remaining lookups after the first failure, so error still describes that one.
#define MIRELO_CRYPTO_BIND(name) bound = bound && SharedLibrary::Bind(crypto, #name, calls.name, error);
    MIRELO_CRYPTO_FUNCTIONS(MIRELO_CRYPTO_BIND)
#undef MIRELO_CRYPTO_BIND
    if (!bound) {
        error = cryptoFile + ": " + error;
        return nullptr;
    }
#define MIRELO_SSL_BIND(name) bound = bound && SharedLibrary::Bind(ssl, #name, calls.name, error);
    MIRELO_SSL_FUNCTIONS(MIRELO_SSL_BIND)
#undef MIRELO_SSL_BIND
    if (!bound) {
        error = sslFile + ": " + error;
        return nullptr;
    }
    // Map nodes do not move on later inserts, so the returned pointer stays valid.
    return &loaded->emplace(files, calls).first->second;
}

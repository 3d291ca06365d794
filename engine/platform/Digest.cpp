/*
 * Computes SHA-1 and MD5 digests as hex text through an OpenSSL library loaded on first use. Both
 * public calls share HexDigest and differ only in the algorithm they name; any failure yields an
 * empty string.
 */
#include "engine/platform/Digest.h"

#include "engine/platform/Log.h"
#include "engine/platform/OpenSslLibrary.h"

#include <memory>

namespace {

// The library loaded by the first digest; null (logged once) when it cannot be.
const OpenSslLibrary* Library() {
    // A static initialiser runs once, even with several threads, so a failed load is remembered
    // and not retried.
    static const OpenSslLibrary* library = [] {
        std::string error;
        const OpenSslLibrary* loaded = OpenSslLibrary::Load(error);
        if (!loaded) Log::Error("Digest: no digests, every one is empty: " + error);
        return loaded;
    }();
    return library;
}

// `algorithm` points to a member that itself holds a function pointer, so callers can name it
// before the library is loaded.
std::string HexDigest(const EVP_MD* (*OpenSslLibrary::*algorithm)(), std::string_view text) {
    const OpenSslLibrary* ssl = Library();
    if (!ssl) return "";
    std::unique_ptr<EVP_MD_CTX, decltype(ssl->EVP_MD_CTX_free)> ctx(ssl->EVP_MD_CTX_new(), ssl->EVP_MD_CTX_free);
    const EVP_MD* md = (ssl->*algorithm)();
    unsigned char bytes[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!ctx || !md || ssl->EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1 ||
        ssl->EVP_DigestUpdate(ctx.get(), text.data(), text.size()) != 1 ||
        ssl->EVP_DigestFinal_ex(ctx.get(), bytes, &length) != 1) {
        Log::Error("Digest failed");
        return "";
    }
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xAF becomes "af".
        hex.push_back(kHex[bytes[i] >> 4]);
        hex.push_back(kHex[bytes[i] & 0xf]);
    }
    return hex;
}

}  // namespace

std::string Digest::Sha1Hex(std::string_view text) { return HexDigest(&OpenSslLibrary::EVP_sha1, text); }

std::string Digest::Md5Hex(std::string_view text) { return HexDigest(&OpenSslLibrary::EVP_md5, text); }

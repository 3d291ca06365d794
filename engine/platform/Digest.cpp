#include "engine/platform/Digest.h"

#include "engine/platform/Log.h"

#include <openssl/evp.h>

#include <memory>

namespace {

std::string HexDigest(const EVP_MD* md, std::string_view text) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char bytes[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!ctx || !md || EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), text.data(), text.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), bytes, &length) != 1) {
        Log::Error("Digest failed");
        return "";
    }
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kHex[bytes[i] >> 4]);
        hex.push_back(kHex[bytes[i] & 0xf]);
    }
    return hex;
}

}  // namespace

std::string Digest::Sha1Hex(std::string_view text) { return HexDigest(EVP_sha1(), text); }

std::string Digest::Md5Hex(std::string_view text) { return HexDigest(EVP_md5(), text); }

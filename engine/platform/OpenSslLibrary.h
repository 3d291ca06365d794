#pragma once
// OpenSSL, opened by the first digest or TLS set-up instead of at process start: mapping and
// relocating libcrypto and libssl cost every start ~3 ms before its first frame, and nothing on
// that path needs them. The headers come from the build; the libraries named here must be installed.
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <string>

// The calls the engine makes, from libcrypto and from libssl.
#define MIRELO_CRYPTO_FUNCTIONS(X)                                                                  \
    X(EVP_MD_CTX_new) X(EVP_MD_CTX_free) X(EVP_DigestInit_ex) X(EVP_DigestUpdate) X(EVP_DigestFinal_ex) \
    X(EVP_sha1) X(EVP_md5) X(X509_STORE_load_locations)
#define MIRELO_SSL_FUNCTIONS(X) X(SSL_CTX_get_cert_store)

struct OpenSslLibrary {
#define MIRELO_OPENSSL_MEMBER(name) decltype(&::name) name = nullptr;
    MIRELO_CRYPTO_FUNCTIONS(MIRELO_OPENSSL_MEMBER)
    MIRELO_SSL_FUNCTIONS(MIRELO_OPENSSL_MEMBER)
#undef MIRELO_OPENSSL_MEMBER

    // The build's libraries (their sonames).
    static constexpr const char* kCryptoFile = MIRELO_CRYPTO_LIBRARY;
    static constexpr const char* kSslFile = MIRELO_SSL_LIBRARY;
    // Opens both and binds every call, once per pair of files; null with `error` saying which file or
    // call is missing (asked again, it tries again). What it returns stays valid until the process ends.
    static const OpenSslLibrary* Load(std::string& error, const std::string& cryptoFile = kCryptoFile,
                                      const std::string& sslFile = kSslFile);
};

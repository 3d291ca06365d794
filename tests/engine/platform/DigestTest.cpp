#include "engine/platform/Digest.h"
#include "engine/platform/OpenSslLibrary.h"

#include <gtest/gtest.h>

#include <string>

TEST(Digest, KnownVectorsInLowerCaseHex) {
    struct Case {
        std::string text, sha1, md5;
    };
    const Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12",
         "9e107d9d372bb6826bd81d3542a419d6"},
        // UTF-8 bytes of "水管" (e6 b0 b4 e7 ae a1), digests taken with sha1sum and md5sum.
        {"\xe6\xb0\xb4\xe7\xae\xa1", "5cffd789b54f9a1ff02607716b5877e32f4ff6db", "df5cd84bfa1b93cc8b6b57d22650019e"},
        // Embedded NUL: the whole view is hashed, not a C string.
        {std::string("a\0b", 3), "4a3dec2d1f8245280855c42db0ee4239f917fdb8", "70350f6027bce3713f6b76473084309b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Digest::Sha1Hex(c.text), c.sha1) << c.text;
        EXPECT_EQ(Digest::Md5Hex(c.text), c.md5) << c.text;
    }
}

// OpenSSL is opened at the first digest: a file that is missing, or is not the library it stands
// for, is refused with a reason naming it, and the build's pair loads once and is then reused.
TEST(Digest, TheLibraryIsRefusedNamingTheFileOrCallItLacks) {
    struct Case {
        const char* crypto;
        const char* ssl;
        const char* reason;
    } cases[] = {
        {"libmirelo-no-such-crypto.so.3", OpenSslLibrary::kSslFile, "libmirelo-no-such-crypto.so.3"},
        {OpenSslLibrary::kCryptoFile, "libmirelo-no-such-ssl.so.3", "libmirelo-no-such-ssl.so.3"},
        {"libc.so.6", OpenSslLibrary::kSslFile, "libc.so.6: the library has no EVP_MD_CTX_new"},
        {OpenSslLibrary::kCryptoFile, OpenSslLibrary::kCryptoFile, "has no SSL_CTX_get_cert_store"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(OpenSslLibrary::Load(error, c.crypto, c.ssl), nullptr) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    const OpenSslLibrary* built = OpenSslLibrary::Load(error);
    ASSERT_NE(built, nullptr) << error;
    EXPECT_EQ(OpenSslLibrary::Load(error), built);
}

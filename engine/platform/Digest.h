#pragma once
// Text digests in lower-case hex, of the text's UTF-8 bytes exactly as given (no BOM, no case change).
#include <string>
#include <string_view>

class Digest {
public:
    static std::string Sha1Hex(std::string_view text);  // 40 digits
    static std::string Md5Hex(std::string_view text);   // 32 digits
};

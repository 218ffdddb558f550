#pragma once
// The text encoders the backend client signs with; the saved-settings check entries use the MD5 too.
#include <string>
#include <string_view>

class BEncode {
public:
    // MD5 of the text's UTF-8 bytes, as 32 lower-case hexadecimal digits.
    static std::string MD5(std::string_view text);
    // Standard Base64 of the text's UTF-8 bytes ("=" padding, no line breaks).
    static std::string Base64(std::string_view text);
};

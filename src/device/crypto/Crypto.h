#pragma once
// Digests and text encodings the game's services sign and send with (OpenSSL underneath).
#include <string>
#include <string_view>

namespace device {

// The outcome of a decoding: the bytes, or an error text (bytes then empty).
struct DecodeResult {
    std::string bytes;
    std::string error;
    bool ok() const { return error.empty(); }
};

class Crypto {
public:
    // MD5 of the bytes as 32 lower-case hexadecimal characters.
    static std::string Md5Hex(std::string_view bytes);
    // HMAC-SHA256 with a raw key; 32 raw bytes.
    static std::string HmacSha256(std::string_view key, std::string_view message);
    // Lower-case hexadecimal of any bytes.
    static std::string Hex(std::string_view bytes);

    // Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
    static std::string Base64Encode(std::string_view bytes);
    // Strict: only the standard alphabet, a length that is a multiple of four, padding only at the end and
    // unused bits zero. Anything else is an error, never a partial result.
    static DecodeResult Base64Decode(std::string_view text);

    // RFC 3986: every byte outside letters, digits and "-._~" becomes "%XX" in upper-case hexadecimal.
    static std::string PercentEncode(std::string_view text);
    // Form escaping (application/x-www-form-urlencoded): as PercentEncode, but a space becomes "+".
    static std::string EscapeUrl(std::string_view text);
    // Decodes "%XX" escapes and "+" as space; a broken escape is an error.
    static DecodeResult UnescapeUrl(std::string_view text);
    // XML character data and attribute values: & < > " ' become entities.
    static std::string EscapeXml(std::string_view text);
};

} // namespace device

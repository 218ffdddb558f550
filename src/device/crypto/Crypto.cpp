/*
 * Computes digests through OpenSSL and converts bytes to and from text forms by hand. The digest
 * functions work on raw bytes, and callers choose a text form by passing the result to Hex or
 * Base64Encode; Md5Hex does that step itself. Encoders accept any bytes, while decoders check
 * their input and return either the full result or an error text. Nothing is shared between calls
 * except constant tables.
 */
#include "device/crypto/Crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>

namespace device {
namespace {

constexpr char kHexLower[] = "0123456789abcdef";
constexpr char kHexUpper[] = "0123456789ABCDEF";
// A character's position is its six-bit value. Base64Value is the inverse, so the two must agree.
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Explicit ranges keep the result independent of the locale, unlike isalnum.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Returns -1 for characters outside the alphabet, including "=", which the decoder has to handle
// by itself.
int Base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

int HexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Shared by PercentEncode and EscapeUrl, which differ only in how a space is written. The reserve
// covers the worst case, three characters per byte.
std::string Encode(std::string_view text, bool spaceAsPlus) {
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // Plain char may be signed, and a byte above 127 would then give a negative table index.
        // As unsigned, 0xC3 splits into 12 and 3 and becomes "%C3".
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out.push_back(ch);
        } else if (spaceAsPlus && c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(kHexUpper[c >> 4]);
            out.push_back(kHexUpper[c & 15]);
        }
    }
    return out;
}

} // namespace

std::string Crypto::Hex(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        out.push_back(kHexLower[c >> 4]);
        out.push_back(kHexLower[c & 15]);
    }
    return out;
}

std::string Crypto::Md5Hex(std::string_view bytes) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr);
    // The buffer fits the largest digest OpenSSL supports, so the reported length decides how much
    // is used: 16 bytes for MD5.
    return Hex(std::string_view(reinterpret_cast<const char*>(digest.data()), length));
}

std::string Crypto::HmacSha256(std::string_view key, std::string_view message) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
    unsigned int length = 0;
    // A null key pointer with length 0 is refused by some OpenSSL versions; an empty buffer is not.
    static const unsigned char emptyKey = 0;
    const void* keyData = key.empty() ? static_cast<const void*>(&emptyKey) : key.data();
    HMAC(EVP_sha256(), keyData, static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
         message.size(), mac.data(), &length);
    // The length is passed explicitly because the raw bytes may include zeros.
    return std::string(reinterpret_cast<const char*>(mac.data()), length);
}

std::string Crypto::Base64Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups of four: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // Three bytes form one 24-bit number, cut into four six-bit indexes. "Man" is 0x4D616E,
        // which gives 19, 22, 5 and 46, or "TWFu".
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += {kBase64[v >> 18], kBase64[(v >> 12) & 63], kBase64[(v >> 6) & 63], kBase64[v & 63]};
    }
    // One or two bytes may remain; the missing ones count as zero bits and "=" fills the group.
    // "M" becomes "TQ==" and "Ma" becomes "TWE=".
    if (const size_t rest = bytes.size() - i; rest > 0) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += {kBase64[v >> 18], kBase64[(v >> 12) & 63], rest == 2 ? kBase64[(v >> 6) & 63] : '=', '='};
    }
    return out;
}

// Decodes group by group and gives up at the first fault, dropping what was decoded so far. Empty
// text is valid and yields empty bytes.
DecodeResult Crypto::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return {{}, "Base64 text length " + std::to_string(text.size()) + " is not a multiple of 4"};
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int padding = 0;
        unsigned v = 0;
        for (size_t j = 0; j < 4; ++j) {
            const auto c = static_cast<unsigned char>(text[i + j]);
            int value = Base64Value(c);
            // "=" counts as padding only in the last two places of the final group. Once one is
            // seen, nothing else may follow, so "TQ=a" fails at position 3.
            if (c == '=' && last && j >= 2) {
                value = 0;
                ++padding;
            } else if (value < 0 || padding > 0) {
                return {{}, "invalid Base64 character at position " + std::to_string(i + j)};
            }
            v = v << 6 | static_cast<unsigned>(value);
        }
        // Bits that padding leaves unused must be zero, so that each text has one meaning.
        if ((padding == 1 && (v & 0xff) != 0) || (padding == 2 && (v & 0xffff) != 0))
            return {{}, "Base64 text has non-zero bits before its padding"};
        // Each padding character removes one output byte. "TQ==" gives v = 0x4D0000 with padding
        // 2, so only 0x4D, "M", is written.
        out.push_back(static_cast<char>(v >> 16));
        if (padding < 2) out.push_back(static_cast<char>((v >> 8) & 0xff));
        if (padding < 1) out.push_back(static_cast<char>(v & 0xff));
    }
    return {std::move(out), {}};
}

std::string Crypto::PercentEncode(std::string_view text) { return Encode(text, false); }

std::string Crypto::EscapeUrl(std::string_view text) { return Encode(text, true); }

// Decodes in a single pass, so decoded characters are not interpreted again: "%2B" gives a plus
// sign rather than a space, and "%2541" gives "%41".
DecodeResult Crypto::UnescapeUrl(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must lie inside the text before they are read. In "a%4" the escape
            // starts at 1 and 1 + 2 is not below 3, so it is reported as broken at position 1.
            const bool complete = i + 2 < text.size();
            const int hi = complete ? HexValue(static_cast<unsigned char>(text[i + 1])) : -1;
            const int lo = complete ? HexValue(static_cast<unsigned char>(text[i + 2])) : -1;
            if (hi < 0 || lo < 0) return {{}, "broken escape at position " + std::to_string(i)};
            out.push_back(static_cast<char>(hi << 4 | lo));
            // Skips the two digits; the loop's own increment passes the percent sign.
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return {std::move(out), {}};
}

// Works on the source characters once, so the "&" of an inserted entity is not escaped again. Text
// that is already escaped does get a second layer: "&lt;" becomes "&amp;lt;".
std::string Crypto::EscapeXml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

} // namespace device

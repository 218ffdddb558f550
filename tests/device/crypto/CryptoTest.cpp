/*
 * Compares hashing, encoding and escaping functions with known answers. Inputs and raw results are
 * byte strings that may hold zero or non-ASCII bytes, while hex, Base64 and escaped forms are
 * plain text. Decoders return a result with bytes and an error, so the tests check ok() before
 * using the bytes and feed them malformed text as well. The tests share no state and can run in
 * any order.
 */
#include "device/crypto/Crypto.h"

#include <gtest/gtest.h>

namespace {

using device::Crypto;

struct Md5Case {
    std::string input;
    const char* hex;
};

TEST(CryptoTest, Md5KnownAnswers) {
    // The 80-digit input is longer than MD5's 64-byte block, so it covers carrying the state from
    // one block to the next.
    const Md5Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"\xC3\xA9 ghost", "a68dab2afb90535dc1762d540484e489"}, // UTF-8 bytes, not code points
    };
    for (const auto& c : cases)
        EXPECT_EQ(Crypto::Md5Hex(c.input), c.hex) << c.input;
}

struct HmacCase {
    const char* name;
    std::string key;
    std::string data;
    const char* hex;
};

TEST(CryptoTest, HmacSha256Rfc4231Vectors) {
    // Key bytes 0x01 to 0x19, built in a loop.
    std::string key4;
    for (char c = 1; c <= 25; ++c)
        key4.push_back(c);
    // At 131 bytes this key exceeds SHA-256's 64-byte block, so HMAC must first hash it down to 32
    // bytes.
    const std::string bigKey(131, '\xaa');
    // Case 5 of the RFC is not in the table because it expects a truncated code, and HmacSha256
    // returns the full 32 bytes.
    const HmacCase cases[] = {
        {"1", std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"2", "Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {"3", std::string(20, '\xaa'), std::string(50, '\xdd'),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {"4", key4, std::string(50, '\xcd'), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {"6", bigKey, "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {"7", bigKey,
         "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
         "hashed before being used by the HMAC algorithm.",
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
        {"empty key", "", "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
    };
    for (const auto& c : cases) {
        const std::string mac = Crypto::HmacSha256(c.key, c.data);
        // The code comes back as 32 raw bytes, not as text; Hex turns it into the 64 digits of the
        // table.
        EXPECT_EQ(mac.size(), 32u) << c.name;
        EXPECT_EQ(Crypto::Hex(mac), c.hex) << "test case " << c.name;
    }
}

TEST(CryptoTest, Base64KnownAnswersAndRoundTrip) {
    // The lengths cover each padding form: "foob" is one full group, "Zm9v", plus a single byte
    // that gives "Yg==". The last row passes its length of 5 because its third byte is zero and
    // would otherwise end the string after two bytes.
    const std::pair<std::string, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00\x3e\x3f", 5), "//4APj8="},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Crypto::Base64Encode(bytes), text);
        const auto decoded = Crypto::Base64Decode(text);
        ASSERT_TRUE(decoded.ok()) << text << ": " << decoded.error;
        EXPECT_EQ(decoded.bytes, bytes);
    }
    std::string all;
    // The counter is an int because an 8-bit one could never reach 256. The 256 bytes make 85
    // groups of three and one byte over, so the round trip also passes through padding.
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<char>(i));
    EXPECT_EQ(Crypto::Base64Decode(Crypto::Base64Encode(all)).bytes, all);
}

TEST(CryptoTest, Base64RejectsInvalidText) {
    // "Zh==" would give the same byte as "Zg==", since the two differ in bits that decoding drops.
    // Refusing it leaves one valid text for each value.
    const char* invalid[] = {
        "Zg",       // length not a multiple of 4
        "Zg=",      // likewise
        "Z===",     // too much padding
        "Zg==Zg==", // padding in the middle
        "Zm9v\n",   // line break
        "Zm 9v",    // space
        "Zm9-",     // URL-safe alphabet is not the standard one
        "Zh==",     // non-zero bits before the padding
        "Zm9=v===", // character after padding
        "====",
    };
    for (const char* text : invalid) {
        const auto decoded = Crypto::Base64Decode(text);
        EXPECT_FALSE(decoded.ok()) << text;
        // A failed decode must not hand back a partial result, such as the "f" that the first half
        // of "Zg==Zg==" stands for.
        EXPECT_TRUE(decoded.bytes.empty()) << text;
    }
}

TEST(CryptoTest, PercentEncodingOfReservedAndNonAscii) {
    // Letters, digits and "-._~" stay as they are. Everything else is escaped byte by byte in
    // upper-case hex, so a two-byte UTF-8 character becomes two escapes.
    const std::pair<std::string, const char*> cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a+b/c=d", "a%2Bb%2Fc%3Dd"},
        {"2015-04-05T10:00:00Z", "2015-04-05T10%3A00%3A00Z"},
        {" !*'();:@&=+$,/?#[]", "%20%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%23%5B%5D"},
        {"%", "%25"},
        {"caf\xC3\xA9 \xF0\x9F\x91\xBB", "caf%C3%A9%20%F0%9F%91%BB"},
    };
    for (const auto& [text, encoded] : cases)
        EXPECT_EQ(Crypto::PercentEncode(text), encoded) << text;
}

TEST(CryptoTest, UrlEscapingUsesPlusForSpaceAndRoundTrips) {
    EXPECT_EQ(Crypto::EscapeUrl("a b&c=d\xC3\xA9"), "a+b%26c%3Dd%C3%A9");
    // Lower-case hex such as %3d must decode too, although EscapeUrl writes upper case.
    const auto back = Crypto::UnescapeUrl("a+b%26c%3dd%C3%A9");
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.bytes, "a b&c=d\xC3\xA9");
    for (const char* broken : {"%", "%4", "%zz", "abc%2"})
        EXPECT_FALSE(Crypto::UnescapeUrl(broken).ok()) << broken;
}

TEST(CryptoTest, XmlEscaping) {
    // The ampersand of an inserted entity must not be escaped again, or "&lt;" would turn into
    // "&amp;lt;".
    EXPECT_EQ(Crypto::EscapeXml("<a href=\"x\">Tom & Jerry's</a>"),
              "&lt;a href=&quot;x&quot;&gt;Tom &amp; Jerry&apos;s&lt;/a&gt;");
    EXPECT_EQ(Crypto::EscapeXml("plain \xC3\xA9"), "plain \xC3\xA9");
}

} // namespace

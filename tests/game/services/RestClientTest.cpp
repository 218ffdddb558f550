/*
 * Checks the signed blob and folder URLs that RestClient builds by working out the same signature
 * a second way. The fixture keeps one account key both as raw bytes and as Base64: RestClient gets
 * the Base64 form, the helpers hash with the raw one. A test writes out the string to sign, runs
 * it through ExpectedSignature and Escape, and compares the result with the URL. Bad keys are
 * checked through the empty result and the log.
 */
#include "game/services/RestClient.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "ServicesTest.h"

namespace {

// The signature computed here with OpenSSL directly, independent of the game's helpers.
std::string ExpectedSignature(const std::string& rawKey, const std::string& toSign) {
    // Has room for the longest digest; SHA-256 fills 32 bytes of it and HMAC reports that count in
    // len.
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    HMAC(EVP_sha256(), rawKey.data(), static_cast<int>(rawKey.size()),
         reinterpret_cast<const unsigned char*>(toSign.data()), toSign.size(), mac, &len);
    // Sized only after HMAC has set len: 32 bytes give 4 * ((32 + 2) / 3) = 44 characters.
    // EVP_EncodeBlock also writes a closing zero, which falls on the string's own terminator.
    std::string out(4 * ((len + 2) / 3), '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), mac, static_cast<int>(len));
    return out;
}

// Rounds up to whole groups of three bytes, so the 21-byte test key becomes 4 * 7 = 28 characters
// without padding.
std::string Base64(const std::string& raw) {
    std::string out(4 * ((raw.size() + 2) / 3), '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), reinterpret_cast<const unsigned char*>(raw.data()),
                    static_cast<int>(raw.size()));
    return out;
}

// Goes once over the input and appends to a new string, so the percent signs it adds are not
// escaped again.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '+')
            out += "%2B";
        else if (c == '/')
            out += "%2F";
        else if (c == '=')
            out += "%3D";
        else if (c == ':')
            out += "%3A";
        else
            out += c;
    }
    return out;
}

class RestClientTest : public services_test::ServicesTest {
protected:
    // Holds bytes that are not printable text, so a matching signature shows that the key was
    // decoded to bytes before hashing.
    const std::string rawKey = std::string("account key \x01\x02\xff bytes", 21);
    // Must stay declared after rawKey, because members are initialised in declaration order and
    // this one reads it.
    const std::string keyValue = Base64(rawKey);
    const std::string start = "2024-03-01T09:30:00Z";
    const std::string expiry = "2024-03-03T09:30:00Z";

    // Fixes all but the resource and the two key arguments. keyVal, the last argument, is the one
    // that signs; a value that is not Base64 gives an empty URL.
    std::string Blob(const std::string& resource, const std::string& key, const std::string& keyVal) {
        return RestClient::GetBlobSasUri(key, "nauroacct", "r", start, expiry, resource, "b", "", "", "", "2015-04-05",
                                         "", "", "", "", "", keyVal);
    }
};

TEST_F(RestClientTest, TheBundleLoadersReadUrlCarriesTheSignatureOfTheStringToSign) {
    const std::string resource = "/bundles/android/ghosts";
    // Empty optional fields still keep their line feeds. Leaving one out would move the version to
    // another line and change the whole signature.
    const std::string toSign =
        "r\n" + start + "\n" + expiry + "\n/blob/nauroacct" + resource + "\n\n\n\n2015-04-05\n\n\n\n\n";
    // StringToSign takes the path with service and account already in front, while the URL call
    // below is given the bare resource and has to add that prefix itself.
    EXPECT_EQ(RestClient::StringToSign("/blob/nauroacct" + resource, "r", start, expiry, "", "", "", "2015-04-05", "",
                                       "", "", "", ""),
              toSign)
        << "four line feeds before the version, five after it";
    const std::string signature = ExpectedSignature(rawKey, toSign);
    // The times are signed with plain colons but stand in the query with %3A, so escaping must
    // come after signing.
    EXPECT_EQ(Blob(resource, keyValue, keyValue), "https://nauroacct.blob.core.windows.net" + resource +
                                                      "?sv=2015-04-05&sr=b&sig=" + Escape(signature) +
                                                      "&st=2024-03-01T09%3A30%3A00Z&se=2024-03-03T09%3A30%3A00Z&sp=r");
}

TEST_F(RestClientTest, SignatureCharactersStandEscapedInTheQuery) {
    // Some resource gives a signature holding "+" or "/"; every signature ends in "=".
    bool sawPlusOrSlash = false;
    // About three signatures in four hold one of the two characters, so 64 resources are ample;
    // the check after the loop fails if none did, instead of passing without having tested
    // anything.
    for (int i = 0; i < 64 && !sawPlusOrSlash; ++i) {
        const std::string resource = "/bundles/b" + std::to_string(i);
        const std::string sig = ExpectedSignature(rawKey, "r\n" + start + "\n" + expiry + "\n/blob/nauroacct" +
                                                              resource + "\n\n\n\n2015-04-05\n\n\n\n\n");
        if (sig.find_first_of("+/") == std::string::npos) continue;
        sawPlusOrSlash = true;
        const std::string url = Blob(resource, "", keyValue);
        // The closing ampersand shows that the value ends right there and the next parameter
        // follows.
        EXPECT_NE(url.find("&sig=" + Escape(sig) + "&"), std::string::npos) << url;
        EXPECT_EQ(url.find(sig), std::string::npos) << "the raw signature never stands in the URL";
    }
    EXPECT_TRUE(sawPlusOrSlash);
}

TEST_F(RestClientTest, OnlyTheSigningKeyChangesTheUrl) {
    const std::string url = Blob("/c/b", keyValue, keyValue);
    // Only the first key argument differs here, so an equal URL shows that it influences neither
    // the signature nor the rest.
    EXPECT_EQ(Blob("/c/b", "something else", keyValue), url) << "`key` takes no part";
    EXPECT_NE(Blob("/c/b", keyValue, Base64("another key")), url);
}

TEST_F(RestClientTest, AKeyThatIsNotBase64MakesNoUrlAndTheErrorNamesNoKey) {
    EXPECT_EQ(Blob("/c/b", "not*base64!", "not*base64!"), "");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "not valid Base64"));
    EXPECT_FALSE(LogHolds("not*base64!"));
    // Starts as true, so the false expected below can only have been written by the call.
    bool ok = true;
    EXPECT_EQ(RestClient::HMACSHA256("%%%", "x", &ok), "");
    EXPECT_FALSE(ok);
}

TEST_F(RestClientTest, FolderUrlsSignTheFileServiceOnTheFileHost) {
    // Replaces the file host through the environment; TearDown removes the variable again.
    SetSetting(RestClient::FileBaseSetting, "files.example.test");
    // The signed path starts with /file/ and the account. The restype=directory part of the URL is
    // not in the signed text.
    const std::string toSign =
        "rwl\n" + start + "\n" + expiry + "\n/file/nauroacct/share/dir\n\n\n\n2015-04-05\n\n\n\n\n";
    EXPECT_EQ(RestClient::GetFolderCreateSasUri("", "nauroacct", "rwl", start, expiry, "/share/dir", "d", "", "", "",
                                                "2015-04-05", "", "", "", "", "", keyValue),
              "https://nauroacct.files.example.test/share/dir?restype=directory&sv=2015-04-05&sr=d&sig=" +
                  Escape(ExpectedSignature(rawKey, toSign)) +
                  "&st=2024-03-01T09%3A30%3A00Z&se=2024-03-03T09%3A30%3A00Z&sp=rwl");
}

} // namespace

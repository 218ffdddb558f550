/*
 * Builds signed storage URLs locally, without contacting the service. Both public builders gather
 * their arguments and hand them to one shared routine, which joins the signed fields into a text,
 * signs it with the decoded account key and puts the signature in the query. No state is kept
 * between calls, so the same arguments and settings give the same URL. An undecodable key gives an
 * empty string, which callers must check for before using the result.
 */
#include "game/services/RestClient.h"

#include "device/crypto/Crypto.h"
#include "device/settings/Settings.h"
#include "engine/core/Debug.h"

namespace {

// Query values need escaping because a Base64 signature can hold '+', '/' and '=': "a+b=" becomes
// "a%2Bb%3D". A bare '+' could be read back as a space and the signature would no longer match.
std::string E(const std::string& text) { return device::Crypto::PercentEncode(text); }

// Holds references to the caller's strings, not copies, so an instance must not outlive the call
// that filled it.
struct SasFields {
    const std::string& storageAccountName;
    const std::string& signedPermissions;
    const std::string& signedStart;
    const std::string& signedExpiry;
    const std::string& resource;
    const std::string& signedResource;
    const std::string& signedIdentifier;
    const std::string& signedIP;
    const std::string& signedProtocol;
    const std::string& signedVersion;
    const std::string& rscc;
    const std::string& rscd;
    const std::string& rsce;
    const std::string& rscl;
    const std::string& rsct;
    const std::string& keyValue;
};

// "blob" or "file" differ only in the canonical resource's service, the host and the query's start.
std::string SignedUri(const SasFields& f, const std::string& service, const std::string& hostSuffix,
                      const std::string& queryStart) {
    // The resource must begin with its own slash, as none is added here or in the URL: account
    // "acct" and resource "/maps/a.bin" give "/blob/acct/maps/a.bin".
    const std::string canonical = "/" + service + "/" + f.storageAccountName + f.resource;
    const std::string toSign =
        RestClient::StringToSign(canonical, f.signedPermissions, f.signedStart, f.signedExpiry, f.signedIdentifier,
                                 f.signedIP, f.signedProtocol, f.signedVersion, f.rscc, f.rscd, f.rsce, f.rscl, f.rsct);
    bool ok = false;
    const std::string signature = RestClient::HMACSHA256(f.keyValue, toSign, &ok);
    // The check comes before the URL is put together, so a bad key never yields a URL with an
    // empty signature.
    if (!ok) {
        engine::Debug::LogError("RestClient: the storage account key is not valid Base64; no signed URL was made for " +
                                f.resource);
        return "";
    }
    // The signed text holds the raw values while the query holds the escaped ones; the service
    // decodes the query before it recomputes the signature. The signed resource type travels in
    // the query but is not part of the signed text.
    return "https://" + f.storageAccountName + "." + hostSuffix + f.resource + queryStart + "sv=" + E(f.signedVersion) +
           "&sr=" + E(f.signedResource) + "&sig=" + E(signature) + "&st=" + E(f.signedStart) +
           "&se=" + E(f.signedExpiry) + "&sp=" + E(f.signedPermissions);
}

} // namespace

// Joins thirteen fields with twelve newlines, in the fixed order the service uses to rebuild the
// text. An empty field still keeps its line: permissions "r", an empty start and expiry "E" begin
// as "r\n\nE\n". Dropping empty fields or reordering the array would change the signature and the
// service would refuse the URL.
std::string RestClient::StringToSign(const std::string& canonicalResource, const std::string& signedPermissions,
                                     const std::string& signedStart, const std::string& signedExpiry,
                                     const std::string& signedIdentifier, const std::string& signedIP,
                                     const std::string& signedProtocol, const std::string& signedVersion,
                                     const std::string& rscc, const std::string& rscd, const std::string& rsce,
                                     const std::string& rscl, const std::string& rsct) {
    const std::string* parts[] = {&signedPermissions,
                                  &signedStart,
                                  &signedExpiry,
                                  &canonicalResource,
                                  &signedIdentifier,
                                  &signedIP,
                                  &signedProtocol,
                                  &signedVersion,
                                  &rscc,
                                  &rscd,
                                  &rsce,
                                  &rscl,
                                  &rsct};
    std::string out;
    for (size_t i = 0; i < std::size(parts); ++i) {
        if (i > 0) out += '\n';
        out += *parts[i];
    }
    return out;
}

// The key is decoded first, so the HMAC runs over the raw key bytes and not their Base64 text. The
// flag is written on success and failure alike, and may be null when the caller relies on the
// empty result. A valid key gives 32 bytes, which is 44 Base64 characters.
std::string RestClient::HMACSHA256(const std::string& secretKey, const std::string& secretValue, bool* ok) {
    const device::DecodeResult key = device::Crypto::Base64Decode(secretKey);
    if (ok) *ok = key.ok();
    if (!key.ok()) return "";
    return device::Crypto::Base64Encode(device::Crypto::HmacSha256(key.bytes, secretValue));
}

std::string RestClient::GetBlobSasUri(const std::string& /*key*/, const std::string& storageAccountName,
                                      const std::string& signedPermissions, const std::string& signedStart,
                                      const std::string& signedExpiry, const std::string& resource,
                                      const std::string& signedResource, const std::string& signedIdentifier,
                                      const std::string& signedIP, const std::string& signedProtocol,
                                      const std::string& signedVersion, const std::string& rscc,
                                      const std::string& rscd, const std::string& rsce, const std::string& rscl,
                                      const std::string& rsct, const std::string& keyValue) {
    // Filled by position, and all sixteen members have the same type: two swapped entries would
    // still compile but sign the wrong text. Keep this order equal to the declaration of
    // SasFields.
    const SasFields fields{storageAccountName,
                           signedPermissions,
                           signedStart,
                           signedExpiry,
                           resource,
                           signedResource,
                           signedIdentifier,
                           signedIP,
                           signedProtocol,
                           signedVersion,
                           rscc,
                           rscd,
                           rsce,
                           rscl,
                           rsct,
                           keyValue};
    return SignedUri(fields, "blob", device::Settings::Get(BlobBaseSetting, _BLOB_BASE), "?");
}

std::string RestClient::GetFolderCreateSasUri(const std::string& /*key*/, const std::string& storageAccountName,
                                              const std::string& signedPermissions, const std::string& signedStart,
                                              const std::string& signedExpiry, const std::string& resource,
                                              const std::string& signedResource, const std::string& signedIdentifier,
                                              const std::string& signedIP, const std::string& signedProtocol,
                                              const std::string& signedVersion, const std::string& rscc,
                                              const std::string& rscd, const std::string& rsce, const std::string& rscl,
                                              const std::string& rsct, const std::string& keyValue) {
    const SasFields fields{storageAccountName,
                           signedPermissions,
                           signedStart,
                           signedExpiry,
                           resource,
                           signedResource,
                           signedIdentifier,
                           signedIP,
                           signedProtocol,
                           signedVersion,
                           rscc,
                           rscd,
                           rsce,
                           rscl,
                           rsct,
                           keyValue};
    // The query start ends in '&' because the shared routine appends "sv=" directly after it. This
    // extra parameter is not covered by the signature.
    return SignedUri(fields, "file", device::Settings::Get(FileBaseSetting, _FILE_BASE), "?restype=directory&");
}

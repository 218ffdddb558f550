#pragma once
// Signed URLs of the cloud storage service (service shared-access signature, version "2015-04-05"): the URL
// alone grants its holder the signed right on one blob or file-share folder for the signed time window, so
// it is a credential too and is never logged.
#include <string>

class RestClient {
public:
    // Host suffixes of the storage service's endpoints; the settings of the same names override them.
    static constexpr const char* _BLOB_BASE = "blob.core.windows.net";
    static constexpr const char* _FILE_BASE = "file.core.windows.net";
    static constexpr const char* BlobBaseSetting = "STORAGE_BLOB_HOST_SUFFIX";
    static constexpr const char* FileBaseSetting = "STORAGE_FILE_HOST_SUFFIX";

    // A read (or other) URL of one blob. `keyValue` is the account key in its Base64 form and signs; `key`
    // takes no part. Fields the query does not carry (identifier, address range, protocol, the five header
    // overrides) must be empty for the service to accept the signature. When `keyValue` is not valid Base64
    // no URL is made: the result is empty and the error is logged (never the key).
    static std::string GetBlobSasUri(const std::string& key, const std::string& storageAccountName,
                                     const std::string& signedPermissions, const std::string& signedStart,
                                     const std::string& signedExpiry, const std::string& resource,
                                     const std::string& signedResource, const std::string& signedIdentifier,
                                     const std::string& signedIP, const std::string& signedProtocol,
                                     const std::string& signedVersion, const std::string& rscc, const std::string& rscd,
                                     const std::string& rsce, const std::string& rscl, const std::string& rsct,
                                     const std::string& keyValue);
    // The same for creating a folder in a file share of the account.
    static std::string GetFolderCreateSasUri(const std::string& key, const std::string& storageAccountName,
                                             const std::string& signedPermissions, const std::string& signedStart,
                                             const std::string& signedExpiry, const std::string& resource,
                                             const std::string& signedResource, const std::string& signedIdentifier,
                                             const std::string& signedIP, const std::string& signedProtocol,
                                             const std::string& signedVersion, const std::string& rscc,
                                             const std::string& rscd, const std::string& rsce, const std::string& rscl,
                                             const std::string& rsct, const std::string& keyValue);

    // Base64 of HMAC-SHA256 over secretValue's bytes, keyed with secretKey decoded from Base64; empty, with
    // ok false, when secretKey is not valid Base64.
    static std::string HMACSHA256(const std::string& secretKey, const std::string& secretValue, bool* ok = nullptr);

    // The text the signature covers (exposed so that tests can check it field by field).
    static std::string StringToSign(const std::string& canonicalResource, const std::string& signedPermissions,
                                    const std::string& signedStart, const std::string& signedExpiry,
                                    const std::string& signedIdentifier, const std::string& signedIP,
                                    const std::string& signedProtocol, const std::string& signedVersion,
                                    const std::string& rscc, const std::string& rscd, const std::string& rsce,
                                    const std::string& rscl, const std::string& rsct);
};

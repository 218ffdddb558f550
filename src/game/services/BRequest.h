#pragma once
// The backend's signed form posts: the payload as JSON, sent Base64-encoded in "data" with "hash" = the MD5
// of that JSON followed by the signing key (the key itself never leaves the device), and the reply read as
// a record. Every failure becomes a failure record; nothing throws.
#include <memory>
#include <string>

#include "device/http/HttpRequest.h"
#include "game/services/BDictionary.h"

// One reply of the backend.
struct BResponse {
    bool success = false;
    std::int32_t errorcode = 0;
    std::string errormessage;
    // The decoded reply object; null in failure records made here.
    BDictionary::Value json;

    static constexpr const char* GeneralErrorMessage =
        "General error, this typically means the player is unable to connect to the server";
    static BResponse GeneralError() { return GeneralError(GeneralErrorMessage); }
    static BResponse GeneralError(std::string message) {
        BResponse r;
        r.errorcode = 1;
        r.errormessage = std::move(message);
        return r;
    }
};

class BRequest {
public:
    // The full request address, and the two keys, of the most recent Initialize.
    static inline std::string APIURL;
    static inline std::string PUBLICKEY;

    // A request that has not finished by then fails (the settings entry BACKEND_TIMEOUT_SECONDS overrides).
    static constexpr long DefaultTimeoutSeconds = 30;
    static constexpr const char* TimeoutSetting = "BACKEND_TIMEOUT_SECONDS";

    // APIURL = the address, one "/", "v1?publickey=" and the public key (percent-encoded: it is an identifier,
    // and a "&" or "#" in it must not change the query). A plain-http address is accepted only for a loopback
    // host; any other is refused with a logged error, and every request then fails.
    static void Initialize(const std::string& publicKey, const std::string& privateKey, const std::string& apiUrl);
    // The started POST of the signed form, or null when no address has been accepted.
    static std::unique_ptr<device::HttpRequest> Prepare(const std::string& section, const std::string& action,
                                                        const BDictionary* payload = nullptr);
    // The reply of a finished request as a record; the request is released.
    static BResponse Process(std::unique_ptr<device::HttpRequest> request);

    // The JSON text that Prepare signs and sends (exposed for tests).
    static std::string PayloadJson(const std::string& section, const std::string& action, const BDictionary* payload);

private:
    static inline std::string _privateKey;
    static inline bool _addressAccepted = false;
};

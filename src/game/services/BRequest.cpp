/*
 * Signs and posts backend requests and reads their replies. Initialize comes first: it sets the
 * static address, keys and acceptance flag that later requests share. Prepare then builds the JSON
 * with PayloadJson, signs it and starts the post, and Process turns the finished request into a
 * record. A null from Prepare can go straight to Process, which makes it a general failure, so
 * callers need no test of their own.
 */
#include "game/services/BRequest.h"

#include <cmath>

#include "device/crypto/Crypto.h"
#include "device/http/Http.h"
#include "device/settings/Settings.h"
#include "engine/core/Debug.h"
#include "game/services/BEncode.h"

namespace {

// The prefix must be followed by the end, a port or a path. Without that test a longer host name
// that merely begins with "localhost" would pass as loopback.
bool IsLoopbackHttp(const std::string& url) {
    for (const char* prefix : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
        const std::string p = prefix;
        if (url.rfind(p, 0) == 0 && (url.size() == p.size() || url[p.size()] == ':' || url[p.size()] == '/'))
            return true;
    }
    return false;
}

long Timeout() {
    const std::string text = device::Settings::Get(BRequest::TimeoutSetting);
    if (text.empty()) return BRequest::DefaultTimeoutSeconds;
    try {
        // stol reads the leading number, so "45s" gives 45. Text without a number throws and is
        // caught; that case, zero and negative values end at the warning and the default.
        const long seconds = std::stol(text);
        if (seconds > 0) return seconds;
    } catch (...) {
    }
    engine::Debug::LogWarning(std::string("BRequest: ") + BRequest::TimeoutSetting + " is not a positive number; " +
                              std::to_string(BRequest::DefaultTimeoutSeconds) + " s is used.");
    return BRequest::DefaultTimeoutSeconds;
}

} // namespace

void BRequest::Initialize(const std::string& publicKey, const std::string& privateKey, const std::string& apiUrl) {
    std::string base = apiUrl;
    if (base.empty() || base.back() != '/') base += "/";
    APIURL = base + "v1?publickey=" + device::Crypto::PercentEncode(publicKey);
    PUBLICKEY = publicKey;
    _privateKey = privateKey;
    // The address and keys are stored even when refused; this flag alone is what stops Prepare. A
    // later Initialize with an accepted address sets it again.
    _addressAccepted = base.rfind("https://", 0) == 0 || IsLoopbackHttp(base);
    if (!_addressAccepted)
        engine::Debug::LogError("BRequest: the backend address must use https; no request will be sent.");
}

std::string BRequest::PayloadJson(const std::string& section, const std::string& action, const BDictionary* payload) {
    BDictionary map = payload ? *payload : BDictionary();
    // SetProperty would leave an existing key at its old place, so the three are removed first and
    // always end up last, in this order. A payload with only "name" gives name, publickey,
    // section, action. The work is done on a copy, so the caller's payload is unchanged.
    map.Remove("publickey");
    map.Remove("section");
    map.Remove("action");
    map.SetProperty("publickey", PUBLICKEY);
    map.SetProperty("section", section);
    map.SetProperty("action", action);
    return map.Map().dump();
}

std::unique_ptr<device::HttpRequest> BRequest::Prepare(const std::string& section, const std::string& action,
                                                       const BDictionary* payload) {
    if (!_addressAccepted) return nullptr;
    const std::string json = PayloadJson(section, action, payload);
    // Both fields must come from the same text, since a single differing byte would change the
    // hash. That is why the JSON is made once, above.
    const device::HttpHeaders form = {{"data", BEncode::Base64(json)}, {"hash", BEncode::MD5(json + _privateKey)}};
    device::HttpRequestOptions options;
    options.method = device::HttpMethod::Post;
    options.url = APIURL;
    options.body = device::Http::EncodeForm(form);
    options.contentType = "application/x-www-form-urlencoded";
    options.timeoutSeconds = Timeout();
    return device::Http::Send(std::move(options));
}

BResponse BRequest::Process(std::unique_ptr<device::HttpRequest> request) {
    if (!request) return BResponse::GeneralError();
    if (!request->error().empty()) return BResponse::GeneralError(request->error());
    // Kept in a string of its own, because the request is freed on the next line.
    const std::string text = request->text();
    request.reset();
    if (text.empty()) return BResponse::GeneralError();
    BDictionary::Value reply = BDictionary::Value::parse(text, nullptr, false);
    // The contains tests come before the [] reads, which would otherwise add null entries. A reply
    // of another shape becomes a failure with the raw text as its message.
    if (!reply.is_object() || !reply.contains("success") || !reply.contains("errorcode") ||
        !reply["success"].is_boolean() || !reply["errorcode"].is_number())
        return BResponse::GeneralError(text);
    BResponse response;
    response.success = reply["success"].get<bool>();
    // The fraction is cut, so 3.9 gives 3, and the value is held to the 32-bit range, because
    // casting a double outside it is undefined: 3e9 gives 2147483647.
    const double code = std::trunc(reply["errorcode"].get<double>());
    response.errorcode = code >= 2147483647.0    ? 2147483647
                         : code <= -2147483648.0 ? static_cast<std::int32_t>(-2147483647 - 1)
                                                 : static_cast<std::int32_t>(code);
    if (reply.contains("errormessage")) response.errormessage = BDictionary::ValueText(reply["errormessage"]);
    if (reply.contains("exceptionmessage")) {
        const std::string exception = BDictionary::ValueText(reply["exceptionmessage"]);
        // A message "a" and an exception "b" give "a | b"; without a message the exception stands
        // alone.
        response.errormessage = response.errormessage.empty() ? exception : response.errormessage + " | " + exception;
    }
    // Moved last, as the lines above still read from reply.
    response.json = std::move(reply);
    return response;
}

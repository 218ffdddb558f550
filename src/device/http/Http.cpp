/*
 * Offers one shorthand per HTTP method, each of which packs its arguments into options and passes
 * them to Send. Send hands the caller sole ownership of the new request. Update and ActiveCount
 * instead go to one shared HttpMulti, which DeviceFrame pumps at the input step of a frame.
 */
#include "device/http/Http.h"

#include "device/crypto/Crypto.h"
#include "device/http/HttpMulti.h"

namespace device {

std::unique_ptr<HttpRequest> Http::Send(HttpRequestOptions options) {
    return std::make_unique<HttpRequest>(std::move(options));
}

std::unique_ptr<HttpRequest> Http::Get(const std::string& url, const HttpHeaders& headers) {
    // The braces fill the options by position: method, address, headers, body, content type.
    // Reordering those fields would affect every shorthand here.
    return Send({HttpMethod::Get, url, headers, {}, {}});
}

std::unique_ptr<HttpRequest> Http::PostForm(const std::string& url, const HttpHeaders& fields,
                                            const HttpHeaders& headers) {
    return Send({HttpMethod::Post, url, headers, EncodeForm(fields), "application/x-www-form-urlencoded"});
}

std::unique_ptr<HttpRequest> Http::Post(const std::string& url, const std::string& body, const std::string& contentType,
                                        const HttpHeaders& headers) {
    return Send({HttpMethod::Post, url, headers, body, contentType});
}

std::unique_ptr<HttpRequest> Http::Put(const std::string& url, const std::string& body, const std::string& contentType,
                                       const HttpHeaders& headers) {
    return Send({HttpMethod::Put, url, headers, body, contentType});
}

std::unique_ptr<HttpRequest> Http::Delete(const std::string& url, const HttpHeaders& headers) {
    return Send({HttpMethod::Delete, url, headers, {}, {}});
}

// Keeps the order of the fields and escapes names and values separately, so a "&" or "=" inside
// them cannot split a pair. The pairs a, "1 2" and b, "x&y" become "a=1+2&b=x%26y".
std::string Http::EncodeForm(const HttpHeaders& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // Even an empty name and value leave "=" in the body, so this test is false only for the
        // first field.
        if (!body.empty()) body.push_back('&');
        body += Crypto::EscapeUrl(name) + "=" + Crypto::EscapeUrl(value);
    }
    return body;
}

void Http::Update() { detail::HttpMulti::Instance().Pump(); }

int Http::ActiveCount() { return detail::HttpMulti::Instance().Count(); }

} // namespace device

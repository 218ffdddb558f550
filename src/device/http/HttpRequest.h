#pragma once
// One HTTP request in flight on libcurl's multi interface. A routine polls isDone() once per frame; the
// call moves every transfer forward without blocking and reports whether this one has ended.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace device {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

enum class HttpMethod { Get, Post, Put, Delete };

enum class HttpResult {
    InProgress,
    Success,         // a reply with a status below 400
    ConnectionError, // no complete reply: refused, reset, closed early, timed out, TLS refused
    ProtocolError,   // a complete reply with a status of 400 or more
};

struct HttpRequestOptions {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    HttpHeaders headers;
    std::string body;        // sent with Post and Put
    std::string contentType; // of the body; none when empty
    long timeoutSeconds = 0; // whole transfer; 0 = no limit (a stalled connection still ends, see Http.cpp)
};

class HttpRequest {
public:
    explicit HttpRequest(HttpRequestOptions options);
    ~HttpRequest(); // releases the transfer, aborting it when still running
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Moves all transfers on (never blocks); true once this request has ended, well or not.
    bool isDone();
    HttpResult result() const;
    // The reply's status, 0 when no status line arrived.
    long responseCode() const;
    // The reply body as received.
    const std::string& text() const;
    // Empty on success; the transport error, or "HTTP/1.1 404 Not Found" for an error status.
    const std::string& error() const;
    // Share of the reply body received, 0..1 (0 while the size is unknown, 1 once done).
    float downloadProgress() const;
    std::uint64_t downloadedBytes() const;
    // Case-insensitive; the last value when repeated.
    std::optional<std::string> GetResponseHeader(const std::string& name) const;
    const HttpHeaders& responseHeaders() const;
    const std::string& url() const;
    HttpMethod method() const;

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

} // namespace device

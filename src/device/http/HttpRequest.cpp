/*
 * Runs one HTTP request over libcurl, from setting up the transfer to reading the reply. The
 * constructor stores the options and calls Start, which configures an easy handle and hands it to
 * HttpMulti; from then on a pump of the shared multi handle, by this request or another, moves it
 * on. Meanwhile OnHeader, OnBody and OnProgress fill in Impl, and Finish sets the outcome when
 * Pump reports the end. The accessors read those same fields, so result and error are final once
 * isDone returns true.
 */
#include "device/http/HttpRequest.h"

#include "device/http/HttpMulti.h"
#include "device/settings/Settings.h"

#include <algorithm>
#include <cctype>

namespace device {
namespace {

// The lambda takes unsigned char because std::tolower is undefined for the negative values a plain
// char can hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return std::string(text);
}

// Without progress for this long, a transfer is given up: a server that stalls cannot hold a request forever.
constexpr long kStallSeconds = 60;
constexpr long kConnectTimeoutSeconds = 30;

} // namespace

// libcurl keeps raw pointers to this object and to errorBuffer, so it must stay at one address
// until the easy handle is cleaned up.
struct HttpRequest::Impl {
    HttpRequestOptions options;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool done = false;
    HttpResult result = HttpResult::InProgress;
    long code = 0;
    std::string statusLine;
    std::string body;
    std::string error;
    HttpHeaders responseHeaders;
    curl_off_t received = 0;
    curl_off_t expected = 0;

    // libcurl delivers the body in pieces of any size, so each is appended. Returning fewer bytes
    // than were offered would make libcurl abort the transfer.
    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        static_cast<Impl*>(self)->body.append(data, size * count);
        return size * count;
    }

    // Called once per header line, line ending included, which Trim removes. The split is at the
    // first colon, so "ETag: a:b" is stored as "etag" and "a:b"; the blank line that ends the
    // headers has no colon and is skipped.
    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto* impl = static_cast<Impl*>(self);
        const std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) {
            // A new status line (after a redirect or a 100 Continue) starts a new set of headers.
            impl->statusLine = Trim(line);
            impl->responseHeaders.clear();
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            impl->responseHeaders.emplace_back(Lower(Trim(line.substr(0, colon))), Trim(line.substr(colon + 1)));
        }
        return size * count;
    }

    // dlTotal is 0 until the size is known, which downloadProgress relies on. A non-zero return
    // would abort the transfer.
    static int OnProgress(void* self, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
        auto* impl = static_cast<Impl*>(self);
        impl->expected = dlTotal;
        impl->received = dlNow;
        return 0;
    }

    // Runs inside Pump, which has already detached the handle, so it is called at most once. A
    // transport failure outranks the status: a reply that starts with status 200 and then times
    // out leaves code at 200 but is a ConnectionError.
    void Finish(CURLcode transport) {
        done = true;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        if (transport != CURLE_OK) {
            result = HttpResult::ConnectionError;
            // errorBuffer holds the more specific text when libcurl wrote one; otherwise the
            // general text for the code is used.
            const std::string detail = errorBuffer[0] ? errorBuffer : curl_easy_strerror(transport);
            // The transport's text may quote parts of the address; secrets never leave in it.
            error = Settings::Mask(detail);
        } else if (code >= 400) {
            result = HttpResult::ProtocolError;
            error = statusLine.empty() ? "HTTP " + std::to_string(code) : statusLine;
        } else {
            result = HttpResult::Success;
        }
    }

    void Start() {
        easy = curl_easy_init();
        // Marking the request done here keeps isDone from waiting for a transfer that was never
        // added; the null handle also makes the destructor skip Remove.
        if (!easy) {
            done = true;
            result = HttpResult::ConnectionError;
            error = "could not create an HTTP transfer";
            return;
        }
        curl_easy_setopt(easy, CURLOPT_URL, options.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "NauroAR");
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
        // Less than 1 byte per second over 60 seconds ends the transfer with a timeout, which
        // Finish reports as ConnectionError.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
        if (options.timeoutSeconds > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT, options.timeoutSeconds);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Impl::OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        // Progress reporting is off by default; without this line OnProgress is not called.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);

        const bool sendsBody = options.method == HttpMethod::Post || options.method == HttpMethod::Put;
        if (sendsBody) {
            // The size must be set before COPYPOSTFIELDS, which copies that many bytes; otherwise
            // libcurl would measure the body with strlen and cut it at the first zero byte.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options.body.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, options.body.data());
        }
        // COPYPOSTFIELDS has made this a POST; only the method word changes, so the body still
        // goes out.
        if (options.method == HttpMethod::Put) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
        if (options.method == HttpMethod::Delete) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");

        bool hasContentType = false;
        for (const auto& [name, value] : options.headers) {
            hasContentType = hasContentType || Lower(name) == "content-type";
            headerList = curl_slist_append(headerList, (name + ": " + value).c_str());
        }
        // A header name with nothing after the colon removes the form type libcurl would otherwise
        // add to a POST. A Content-Type among the caller's headers wins over options.contentType.
        if (sendsBody && !hasContentType)
            headerList = curl_slist_append(headerList, options.contentType.empty()
                                                           ? "Content-Type:"
                                                           : ("Content-Type: " + options.contentType).c_str());
        // Bodies go at once rather than after a second's wait for "100 Continue".
        headerList = curl_slist_append(headerList, "Expect:");
        // libcurl does not copy the list, so headerList is kept until the destructor.
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);

        // This comes last because any Pump may drive the transfer as soon as it is added.
        detail::HttpMulti::Instance().Add(easy, [this](CURLcode code) { Finish(code); });
    }

    // Remove must come first: it detaches a running transfer, lowers the active count even for a
    // finished one, and waits for the lock Pump holds while it reports. The header list is freed
    // only after the handle that uses it.
    ~Impl() {
        if (easy) {
            detail::HttpMulti::Instance().Remove(easy);
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headerList);
    }
};

HttpRequest::HttpRequest(HttpRequestOptions options) : _impl(std::make_unique<Impl>()) {
    _impl->options = std::move(options);
    _impl->Start();
}

// Defined here because unique_ptr needs the complete Impl to delete it.
HttpRequest::~HttpRequest() = default;

bool HttpRequest::isDone() {
    if (!_impl->done) detail::HttpMulti::Instance().Pump();
    return _impl->done;
}

HttpResult HttpRequest::result() const { return _impl->result; }
long HttpRequest::responseCode() const { return _impl->code; }
const std::string& HttpRequest::text() const { return _impl->body; }
const std::string& HttpRequest::error() const { return _impl->error; }
const HttpHeaders& HttpRequest::responseHeaders() const { return _impl->responseHeaders; }
const std::string& HttpRequest::url() const { return _impl->options.url; }
HttpMethod HttpRequest::method() const { return _impl->options.method; }
std::uint64_t HttpRequest::downloadedBytes() const { return static_cast<std::uint64_t>(_impl->received); }

// 50 of 200 bytes gives 0.25. A failed request also gives 1, since only done is checked.
float HttpRequest::downloadProgress() const {
    if (_impl->done) return 1.0f;
    if (_impl->expected <= 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(_impl->received) / static_cast<float>(_impl->expected));
}

// Stored names are already lower case from OnHeader, so only the wanted name is converted. The
// search runs backwards to find the last of repeated headers.
std::optional<std::string> HttpRequest::GetResponseHeader(const std::string& name) const {
    const std::string key = Lower(name);
    for (auto it = _impl->responseHeaders.rbegin(); it != _impl->responseHeaders.rend(); ++it)
        if (it->first == key) return it->second;
    return std::nullopt;
}

} // namespace device

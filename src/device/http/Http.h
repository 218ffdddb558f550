#pragma once
// Starting requests. Every request begins at once and is polled with isDone(); TLS peers are verified
// against the system's certificate store.
#include "device/http/HttpRequest.h"

#include <memory>
#include <string>

namespace device {

class Http {
public:
    static std::unique_ptr<HttpRequest> Get(const std::string& url, const HttpHeaders& headers = {});
    // application/x-www-form-urlencoded, fields in the given order.
    static std::unique_ptr<HttpRequest> PostForm(const std::string& url, const HttpHeaders& fields,
                                                 const HttpHeaders& headers = {});
    static std::unique_ptr<HttpRequest> Post(const std::string& url, const std::string& body,
                                             const std::string& contentType, const HttpHeaders& headers = {});
    static std::unique_ptr<HttpRequest> Put(const std::string& url, const std::string& body,
                                            const std::string& contentType, const HttpHeaders& headers = {});
    static std::unique_ptr<HttpRequest> Delete(const std::string& url, const HttpHeaders& headers = {});
    static std::unique_ptr<HttpRequest> Send(HttpRequestOptions options);

    // "a=1&b=two+words": the form body PostForm sends.
    static std::string EncodeForm(const HttpHeaders& fields);
    // Moves every transfer on without blocking; the frame loop calls it once per frame so that requests
    // nobody polls still finish.
    static void Update();
    // Requests started and not yet released.
    static int ActiveCount();
};

} // namespace device

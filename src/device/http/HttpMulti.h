#pragma once
// The one libcurl multi handle that carries every request (internal to the http module).
#include <curl/curl.h>

#include <functional>
#include <mutex>
#include <unordered_map>

namespace device::detail {

class HttpMulti {
public:
    using OnDone = std::function<void(CURLcode)>;

    static HttpMulti& Instance();
    void Add(CURL* easy, OnDone onDone);
    // Safe for a transfer that has already finished.
    void Remove(CURL* easy);
    // One non-blocking step of every transfer; finished ones are reported and detached.
    void Pump();
    int Count();

private:
    HttpMulti();
    ~HttpMulti();
    std::recursive_mutex _mutex;
    CURLM* _multi = nullptr;
    std::unordered_map<CURL*, OnDone> _running;
    int _count = 0;
};

} // namespace device::detail

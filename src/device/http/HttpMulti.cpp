#include "device/http/HttpMulti.h"

namespace device::detail {

HttpMulti& HttpMulti::Instance() {
    static HttpMulti multi;
    return multi;
}

HttpMulti::HttpMulti() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = curl_multi_init();
}

HttpMulti::~HttpMulti() { curl_multi_cleanup(_multi); }

void HttpMulti::Add(CURL* easy, OnDone onDone) {
    std::lock_guard lock(_mutex);
    _running.emplace(easy, std::move(onDone));
    ++_count;
    curl_multi_add_handle(_multi, easy);
}

void HttpMulti::Remove(CURL* easy) {
    std::lock_guard lock(_mutex);
    if (_running.erase(easy) > 0) curl_multi_remove_handle(_multi, easy);
    --_count;
}

void HttpMulti::Pump() {
    // The lock is held while reporting, so a request cannot be released by another thread meanwhile;
    // it is recursive because handlers only touch their own request.
    std::lock_guard lock(_mutex);
    if (_running.empty()) return;
    int stillRunning = 0;
    curl_multi_perform(_multi, &stillRunning);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(_multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        const auto it = _running.find(msg->easy_handle);
        if (it == _running.end()) continue;
        OnDone onDone = std::move(it->second);
        const CURLcode code = msg->data.result;
        CURL* easy = msg->easy_handle;
        _running.erase(it);
        curl_multi_remove_handle(_multi, easy);
        onDone(code);
    }
}

int HttpMulti::Count() {
    std::lock_guard lock(_mutex);
    return _count;
}

} // namespace device::detail

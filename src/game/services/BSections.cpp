/*
 * Sends the backend calls for game variables, server time and document deletion, and answers
 * through callbacks. Each call first tests the network and fails at once without it; otherwise
 * WaitFor prepares the request and waits for it in a routine that Host gives to the ServerManager.
 * The reply then goes through BRequest::Process, except for the time, which is plain text and
 * parsed here. A callback can therefore run before the call returns, or later from the routine.
 */
#include "game/services/BSections.h"

#include <charconv>

#include "device/reachability/Reachability.h"
#include "game/services/ServerManager.h"

namespace {

constexpr const char* kNoInternet = "No internet connection";

// Runs the request on the manager, or answers at once when there is none to host it (a lost answer would
// leave the caller waiting).
template <class R, class F>
void Host(R routine, F failNow) {
    // The failure branch calls failNow before Host returns, so the callers' failure lambdas may
    // hold the callback by reference. The lambdas given to the routine outlive the call and must
    // hold copies.
    if (ServerManager* host = ServerManager::Instance(); host && host->GetGameObject().IsActiveInHierarchy()) {
        host->StartRequestRoutine(std::move(routine));
        return;
    }
    Debug::LogWarning("No active ServerManager in the scene to send the backend request; it fails.");
    failNow();
}

// The parameters are taken by value so that they live in the coroutine's own frame; references
// could dangle once the caller has returned during the wait. An empty payload option becomes a
// null pointer for Prepare.
Routine WaitFor(const std::string section, const std::string action, const std::optional<BDictionary> payload,
                std::function<void(std::unique_ptr<device::HttpRequest>)> done) {
    std::unique_ptr<device::HttpRequest> request = BRequest::Prepare(section, action, payload ? &*payload : nullptr);
    // A refused request is null: there is nothing to wait for, and done receives the null and must
    // cope with it.
    if (request) co_await Until([&request] { return request->isDone(); });
    done(std::move(request));
}

} // namespace

void BGameVars::List(ListCallback callback) {
    if (!device::Reachability::IsReachable()) {
        callback({}, BResponse::GeneralError(kNoInternet));
        return;
    }
    Host(WaitFor(SECTION, LIST, std::nullopt,
                 [callback](std::unique_ptr<device::HttpRequest> request) {
                     BResponse response = BRequest::Process(std::move(request));
                     std::vector<GameVar> list;
                     const std::string& key =
                         ServerManager::Instance() ? ServerManager::Instance()->PublicKey() : BRequest::PUBLICKEY;
                     // The variables sit in an object stored under the public key. If it is
                     // absent, the list stays empty although the response may still report
                     // success, so callers should look at both.
                     if (response.success && response.json.is_object() && response.json.contains(key) &&
                         response.json[key].is_object()) {
                         const auto& vars = response.json[key];
                         for (auto it = vars.begin(); it != vars.end(); ++it) {
                             GameVar var;
                             // The variable's own entry is written first, so that "name" and
                             // "value" win if the variable itself bears one of those names. A
                             // variable "lives" of 3 gives lives = 3, name = "lives", value = 3.
                             var.SetProperty(it.key(), it.value());
                             var.SetProperty("name", it.key());
                             var.SetProperty("value", it.value());
                             list.push_back(std::move(var));
                         }
                     }
                     callback(std::move(list), std::move(response));
                 }),
         [&callback] { callback({}, BResponse::GeneralError()); });
}

void BGameVars::LoadSingle(const std::string& name, SingleCallback callback) {
    if (!device::Reachability::IsReachable()) {
        callback(GameVar(), BResponse::GeneralError(kNoInternet));
        return;
    }
    BDictionary payload;
    payload.SetProperty("name", name);
    Host(WaitFor(SECTION, LOADSINGLE, payload,
                 [callback, name](std::unique_ptr<device::HttpRequest> request) {
                     BResponse response = BRequest::Process(std::move(request));
                     GameVar var;
                     // Here the variable is looked for at the top level of the reply, not under
                     // the public key as in List. When it is absent the callback gets an empty
                     // GameVar beside the response.
                     if (response.success && response.json.is_object() && response.json.contains(name)) {
                         var.SetProperty(name, response.json[name]);
                         var.SetProperty("name", name);
                         var.SetProperty("value", response.json[name]);
                     }
                     callback(std::move(var), std::move(response));
                 }),
         [&callback] { callback(GameVar(), BResponse::GeneralError()); });
}

void BGameUtils::Time(TimeCallback callback) {
    if (!device::Reachability::IsReachable()) {
        callback(-1, false);
        return;
    }
    Host(WaitFor(SECTION, TIME, std::nullopt,
                 [callback](std::unique_ptr<device::HttpRequest> request) {
                     // The text is read straight from the request below, so the null that Process
                     // would otherwise handle has to be caught here.
                     if (!request) {
                         callback(-1, false);
                         return;
                     }
                     // A bare decimal integer, not JSON.
                     const std::string& text = request->text();
                     std::int32_t time = 0;
                     // The whole text must be one number that fits 32 bits: "1700000000" is
                     // accepted, while an empty text, a trailing line break or 3000000000 gives -1
                     // and false. A readable number that comes with a request error is still
                     // passed on, but with false.
                     const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), time);
                     if (ec != std::errc() || end != text.data() + text.size() || text.empty())
                         callback(-1, false);
                     else
                         callback(time, request->error().empty());
                 }),
         [&callback] { callback(-1, false); });
}

void BDocuments::Delete(const BDocumentOptions& options, DeleteCallback callback) {
    if (!device::Reachability::IsReachable()) {
        callback(BResponse::GeneralError(kNoInternet));
        return;
    }
    // The payload is a copy of the options' entries, so the caller may change or drop the options
    // while the request runs.
    Host(WaitFor(SECTION, DELETE, BDictionary(options.Map()),
                 [callback](std::unique_ptr<device::HttpRequest> request) {
                     callback(BRequest::Process(std::move(request)));
                 }),
         [&callback] { callback(BResponse::GeneralError()); });
}

/*
 * Registers the device with an Azure notification hub over its REST interface, sends remote
 * notifications through the hub and passes local ones to the Android library. Init must run first,
 * which Instance sees to: it reads the hub's address and key and fetches the library object. The
 * public hub calls start routines that build a request, share HubRequest for signing and sending,
 * and report through the callback. A registration also needs the platform ID, so Register waits
 * for it before contacting the hub, and keeps the returned registration ID in the preferences for
 * later updates.
 */
#include "game/services/PushNotificationsPlugin.h"

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>

#include "device/crypto/Crypto.h"
#include "device/http/Http.h"
#include "device/notifications/TavloNotifications.h"
#include "device/prefs/Prefs.h"
#include "device/settings/Settings.h"

namespace {

constexpr const char* kApiVersion = "?api-version=2015-01";
constexpr const char* kAtomType = "application/atom+xml;type=entry;charset=utf-8";
// The hub fills each $(name) from the property of that name in the body of a template send, so the
// keys of a notification given to SendRemoteNotification have to match these names.
constexpr const char* kTemplate =
    R"T( {"data":{"title":"$(title)","message":"$(message)","sound":"$(sound)","time":"$(time)","id":"$(id)",)T"
    R"T("color":"$(color)","bigimage":"$(bigimage)","largeicon":"$(largeicon)"}})T";

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char outside ASCII can have.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// One part of the connection string after its fixed key prefix; false when the part is too short or names
// another key.
bool After(const std::string& part, const std::string& prefix, std::string& out) {
    if (part.size() < prefix.size() || Lower(part.substr(0, prefix.size())) != Lower(prefix)) return false;
    out = part.substr(prefix.size());
    return true;
}

// pugixml may deliver the document in several chunks without a terminating null, so each is
// appended by its size.
struct XmlText : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

} // namespace

void PushNotificationsPlugin::Describe(engine::TypeBuilder<PushNotificationsPlugin>& t) {
    t.Field("azure_name", &PushNotificationsPlugin::azure_name)
        .Field("_DEFAULT_COLOR", &PushNotificationsPlugin::_DEFAULT_COLOR)
        .Field("_DEFAULT_SOUND", &PushNotificationsPlugin::_DEFAULT_SOUND);
    // Registered by name so that it can be called by name on this object; Register hands the
    // object's name to the Android library.
    t.Method("PushNotificationRegistered", &PushNotificationsPlugin::PushNotificationRegistered);
}

// Every lookup goes through Init, which returns at once after its first run, so callers that use
// Instance get a plug-in already set up.
PushNotificationsPlugin* PushNotificationsPlugin::Instance() {
    PushNotificationsPlugin* plugin = LookUpPlugin(_instance);
    if (plugin) plugin->Init();
    return plugin;
}

void PushNotificationsPlugin::Init() {
    if (_initialized) return;
    // Set before the work, so a set-up that fails below is logged once and not tried again; the
    // plug-in still counts as initialised.
    _initialized = true;
    // The platform ID starts empty in each run, while the hub's registration ID is restored from
    // the preferences.
    _platformID.clear();
    _registrationID = device::Prefs::GetString(RegistrationPref);

    // Endpoint=sb://<namespace host>/;SharedAccessKeyName=<rule>;SharedAccessKey=<key>
    const std::string endpoint = device::Settings::GetSecret(device::Settings::NotificationHubConnectionString);
    const std::string hub = device::Settings::Get(HubNameSetting, azure_name);
    std::vector<std::string> parts;
    std::stringstream in(endpoint);
    for (std::string part; std::getline(in, part, ';');)
        parts.push_back(part);
    std::string host, keyName, keyValue;
    // The three parts must come in this order; further parts are ignored. Splitting at semicolons
    // alone keeps any '=' padding at the end of the key.
    if (parts.size() >= 3 && After(parts[0], "Endpoint=sb", host) && After(parts[1], "SharedAccessKeyName=", keyName) &&
        After(parts[2], "SharedAccessKey=", keyValue)) {
        _url = "https" + host + hub;
        _keyName = keyName;
        _keyValue = keyValue;
    } else {
        Debug::LogError("PushNotificationsPlugin: the notification hub's connection string is not of the form "
                        "Endpoint=sb://…/;SharedAccessKeyName=…;SharedAccessKey=…; hub requests will fail.");
    }
    _url = device::Settings::Get(HubUrlSetting, _url);

    device::JavaClass library(device::TavloNotifications::JavaClassName);
    device::JavaResult instance = library.CallStatic("Instance");
    // The instance is kept in _plugin for later calls, so the class handle can be disposed of
    // below. Without it, a registration can only wait for a platform ID until its time runs out.
    if (instance.ok()) _plugin = instance.TakeObject();
    if (_plugin.IsNull()) Debug::LogError("PushNotificationsPlugin: the Android notification library is missing.");
    library.Dispose();
    ClearNotifications();
}

// The argument is ignored, so notifications are cleared both on pausing and on resuming.
void PushNotificationsPlugin::OnApplicationPause(bool) { ClearNotifications(); }

void PushNotificationsPlugin::ClearNotifications() {
    device::JavaClass(device::TavloNotifications::JavaClassName).CallStatic("ClearNotifications");
}

// The key is used as the text it is, without Base64 decoding, and the binary digest is encoded so
// that it can travel in a header.
std::string PushNotificationsPlugin::HMACSHA256(const std::string& secretKey, const std::string& secretValue) {
    return device::Crypto::Base64Encode(device::Crypto::HmacSha256(secretKey, secretValue));
}

// Builds the shared access signature token: the encoded URL and the expiry, joined by a line
// break, are signed with the rule's key. The hub repeats this calculation, so sr and se must carry
// exactly the text that was signed.
std::string PushNotificationsPlugin::SharedAccessSignature(const std::string& url, std::int64_t expiry) const {
    // Lowered twice: first the URL itself, then the hexadecimal digits that encoding introduces,
    // so ":" ends up as "%3a" and not "%3A".
    const std::string resource = Lower(device::Crypto::PercentEncode(Lower(url)));
    // Base64 can contain '+', '/' and '=', which would be misread inside the token's &-separated
    // fields. The case is left alone, since Base64 depends on it.
    const std::string signature =
        device::Crypto::PercentEncode(HMACSHA256(_keyValue, resource + "\n" + std::to_string(expiry)));
    return "SharedAccessSignature sr=" + resource + "&sig=" + signature + "&se=" + std::to_string(expiry) +
           "&skn=" + _keyName;
}

std::string PushNotificationsPlugin::RegistrationXml(const std::string& tagsText, const std::string& platformID) {
    // Built as a document, so every value is escaped wherever it lands.
    pugi::xml_document doc;
    // Added by hand because pugixml's default declaration would name no encoding.
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    auto entry = doc.append_child("entry");
    entry.append_attribute("xmlns") = "http://www.w3.org/2005/Atom";
    auto content = entry.append_child("content");
    content.append_attribute("type") = "application/xml";
    auto description = content.append_child("AdmTemplateRegistrationDescription");
    description.append_attribute("xmlns:i") = "http://www.w3.org/2001/XMLSchema-instance";
    description.append_attribute("xmlns") = "http://schemas.microsoft.com/netservices/2010/10/servicebus/connect";
    description.append_child("Tags").text() = tagsText.c_str();
    description.append_child("AdmRegistrationId").text() = platformID.c_str();
    // CDATA keeps the JSON's quotes as they are instead of turning them into entities; it works
    // because the template contains no "]]>".
    description.append_child("BodyTemplate").append_child(pugi::node_cdata).set_value(kTemplate);
    XmlText out;
    doc.save(out, "    ", pugi::format_default, pugi::encoding_utf8);
    return out.text;
}

// Before Init has run this does nothing, and the callback is not called.
void PushNotificationsPlugin::RegisterPushNotifications(const std::string& userID, Callback callback,
                                                        const std::vector<std::string>& tags) {
    if (_initialized) StartRoutine(Register(userID, tags, std::move(callback)));
}

void PushNotificationsPlugin::UnregisterPushNotifications(Callback callback) {
    if (!_initialized) return;
    if (!_plugin.IsNull()) _plugin.Call("UnregisterGoogle");
    StartRoutine(Unregister(std::move(callback)));
}

// Nothing is sent and no callback runs before Init or for an empty tag expression; an expression
// with a line break is refused through the callback.
void PushNotificationsPlugin::SendRemoteNotification(const std::string& tags, const BDictionary::Value& notification,
                                                     Callback callback) {
    if (!_initialized || tags.empty()) return;
    // The tag expression goes into a header: a line break would start headers of the caller's choosing.
    if (tags.find_first_of("\r\n") != std::string::npos) {
        if (callback) callback(false, "The tag expression holds a line break");
        return;
    }
    // The notification is turned into text here, so the routine owns its body and does not depend
    // on the caller's object.
    StartRoutine(Send(tags, notification.dump(), std::move(callback)));
}

// The other arguments are copied into the routine, but reply is a reference into the caller's
// frame: the caller must keep it alive by awaiting this routine, as the three callers do.
Routine PushNotificationsPlugin::HubRequest(std::string pathAndQuery, device::HttpMethod method,
                                            device::HttpHeaders headers, std::string body, std::string contentType,
                                            Reply& reply) {
    device::HttpRequestOptions options;
    options.method = method;
    options.url = _url + pathAndQuery;
    // The expiry is in Unix seconds, one hour ahead; each request gets a token of its own, made
    // for its full URL including the query.
    const std::int64_t expiry = device::Clock::UnixSeconds() + 3600;
    options.headers.emplace_back("Authorization", SharedAccessSignature(options.url, expiry));
    for (auto& header : headers)
        options.headers.push_back(std::move(header));
    options.body = std::move(body);
    options.contentType = std::move(contentType);
    const std::unique_ptr<device::HttpRequest> request = device::Http::Send(std::move(options));
    // The request object lives in this routine's frame, so it stays valid through the wait and
    // while the reply is read.
    co_await Until([&request] { return request->isDone(); });
    reply.code = request->responseCode();
    reply.text = request->text();
    // A failed connection has no body, so the transport's error text takes its place and the
    // callback has something to report.
    if (reply.text.empty() && request->result() == device::HttpResult::ConnectionError) reply.text = request->error();
}

// Joins the user and the tags, waits for the platform ID, then creates or updates the hub's
// registration. Each way out after the start calls the callback once, if there is one.
Routine PushNotificationsPlugin::Register(std::string userID, std::vector<std::string> tags, Callback callback) {
    // Asked for only while the ID is unknown, so a later registration in the same run goes
    // straight to the hub.
    if (_platformID.empty() && !_plugin.IsNull()) _plugin.Call("RegisterAmazon", {std::string(GetName())});
    // The user ID is itself the first tag, so a user can be addressed directly: "u1" with tags "a"
    // and "b" gives "u1,a,b".
    std::string tagsText = userID;
    for (const std::string& tag : tags)
        tagsText += "," + tag;
    const float start = Time::time;
    // Polls once per frame until the ID has been filled in or PlatformIdTimeout has passed.
    while (_platformID.empty() && Time::time - start < PlatformIdTimeout)
        co_await NextFrame();
    if (_platformID.empty()) {
        // The caller hears of it rather than waiting for ever.
        if (callback) callback(false, NoPlatformIdMessage);
        co_return;
    }
    // Without a stored ID, a POST to the collection makes a new registration; with one, a PUT to
    // that ID's own path updates it. Path and method test the same condition and have to stay in
    // step.
    const std::string path = _registrationID.empty()
                                 ? std::string("/registrations/") + kApiVersion
                                 : "/registrations/" + device::Crypto::PercentEncode(_registrationID) + kApiVersion;
    Reply reply;
    const device::HttpMethod method = _registrationID.empty() ? device::HttpMethod::Post : device::HttpMethod::Put;
    device::HttpHeaders headers;
    headers.emplace_back("x-ms-version", "2015-01");
    co_await HubRequest(path, method, std::move(headers), RegistrationXml(tagsText, _platformID), kAtomType, reply);
    if (reply.code == 200 || reply.code == 201) {
        pugi::xml_document doc;
        std::string id;
        // The search walks the whole tree, so the element is found however deeply the Atom entry
        // nests it. Text that does not parse leaves id empty, which is reported below as a failure
        // even though the status was 200 or 201.
        if (doc.load_string(reply.text.c_str()))
            if (const pugi::xml_node node =
                    doc.find_node([](pugi::xml_node n) { return std::string_view(n.name()) == "RegistrationId"; }))
                id = node.text().get();
        if (!id.empty()) {
            _registrationID = id;
            // Stored and flushed before the callback, so the next run updates this registration
            // instead of adding a second one.
            device::Prefs::SetString(RegistrationPref, id);
            device::Prefs::Save();
            if (callback) callback(true, id);
            co_return;
        }
        Debug::LogWarning("PushNotificationsPlugin: the hub's reply names no registration id.");
    }
    if (callback) callback(false, reply.text);
}

Routine PushNotificationsPlugin::Unregister(Callback callback) {
    if (_registrationID.empty()) {
        if (callback) callback(false, "Registration ID is null or empty");
        co_return;
    }
    Reply reply;
    device::HttpHeaders headers;
    headers.emplace_back("Content-Type", kAtomType);
    // The wildcard makes the delete apply whatever the registration's current version is, so no
    // ETag has to be remembered.
    headers.emplace_back("If-Match", "\"*\"");
    co_await HubRequest("/registrations/" + device::Crypto::PercentEncode(_registrationID) + kApiVersion,
                        device::HttpMethod::Delete, std::move(headers), "", "", reply);
    if (callback) callback(reply.code == 200 || reply.code == 201, reply.text);
}

Routine PushNotificationsPlugin::Send(std::string tags, std::string body, Callback callback) {
    Reply reply;
    device::HttpHeaders headers;
    // Selects template delivery: the hub builds the message from the template each device
    // registered, and the tag expression decides which registrations receive it.
    headers.emplace_back("ServiceBusNotification-Format", "template");
    headers.emplace_back("ServiceBusNotification-Tags", tags);
    co_await HubRequest("/messages/" + std::string(kApiVersion), device::HttpMethod::Post, std::move(headers),
                        std::move(body), "application/json;charset=utf-8", reply);
    if (callback) callback(reply.code == 200 || reply.code == 201, reply.text);
}

void PushNotificationsPlugin::SendLocalNotification(std::int32_t notificationID, const std::string& message,
                                                    device::TimePoint time) {
    SendLocalNotification(notificationID, message, "", "", time, _DEFAULT_SOUND, _DEFAULT_COLOR);
}

void PushNotificationsPlugin::SendLocalNotification(std::int32_t notificationID, const std::string& message,
                                                    device::TimePoint time, const std::string& soundName) {
    SendLocalNotification(notificationID, message, "", "", time, soundName, _DEFAULT_COLOR);
}

void PushNotificationsPlugin::SendLocalNotification(std::int32_t notificationID, const std::string& message,
                                                    const std::string& largeIcon, const std::string& bigImage,
                                                    device::TimePoint time, const std::string& soundName,
                                                    const std::string& iconColor) {
    // The time is reduced to a distance from now and added to the Unix clock, which gives the
    // trigger in Unix milliseconds: a time 90 seconds ahead becomes the current value plus 90000.
    // A time already past gives a trigger before the present.
    const auto fromNow = std::chrono::duration_cast<std::chrono::milliseconds>(time - device::Clock::UtcNow());
    const std::int64_t trigger = device::Clock::UnixMilliseconds() + fromNow.count();
    device::JavaClass(device::TavloNotifications::JavaClassName)
        .CallStatic("ShowNotification", {Application::productName, message, largeIcon, bigImage, soundName, iconColor,
                                         notificationID, trigger});
}

void PushNotificationsPlugin::CancelAllNotifications() {
    device::JavaClass(device::TavloNotifications::JavaClassName).CallStatic("CancelAllNotifications");
}

void PushNotificationsPlugin::CancelNotification(std::int32_t notificationID) {
    device::JavaClass(device::TavloNotifications::JavaClassName).CallStatic("CancelNotification", {notificationID});
}

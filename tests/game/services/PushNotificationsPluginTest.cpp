/*
 * Drives PushNotificationsPlugin against a loopback HTTP server that plays the notification hub,
 * and checks the requests, their signatures and the results handed to the callbacks. The server's
 * handler recomputes each signature with OpenSSL, records the request as a HubCall and answers
 * with the status and reply currently set. A test sets the answer, calls the plug-in, steps frames
 * until its Answered object has been called, and then reads the recorded calls. The handler can
 * run beside the test, so a mutex guards the records and the reply.
 */
#include "game/services/PushNotificationsPlugin.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <pugixml.hpp>

#include <mutex>

#include "ServicesTest.h"
#include "device/http/LoopbackServer.h"
#include "device/prefs/Prefs.h"

#if defined(NAURO_LOOPBACK_SERVER)
namespace {

// The characters +, / and = all change under URL escaping, and the closing = also shows that a
// part of the connection string is split at its first = only.
const std::string kHubKey = "hub+Key/Value=";
const std::string kConnection = "Endpoint=sb://Nauro-Space.servicebus.windows.net/;SharedAccessKeyName=FullAccess;"
                                "SharedAccessKey=" +
                                kHubKey;

// The hub's side of the signature, computed with OpenSSL directly.
std::string Escape(const std::string& text, bool lowerHex) {
    std::string out;
    // Room for a percent sign, two hex digits and the terminator.
    char buf[4];
    // The unsigned type matters: a negative char would be outside the range that isalnum accepts,
    // and would print as more than two hex digits.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // The resource is escaped with lower-case digits and the signature with upper-case
            // ones, so a colon becomes %3a in the first but %3A in the second.
            std::snprintf(buf, sizeof buf, lowerHex ? "%%%02x" : "%%%02X", c);
            out += buf;
        }
    }
    return out;
}
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
// HMAC-SHA256 of the value, returned as plain Base64; the caller still has to escape it for the
// header.
std::string Signature(const std::string& key, const std::string& value) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(value.data()),
         value.size(), mac, &len);
    // SHA-256 gives 32 bytes, so the length is 4 * (34 / 3) = 44 characters. EVP_EncodeBlock also
    // writes a terminating zero, which lands on the string's own terminator.
    std::string out(4 * ((len + 2) / 3), '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), mac, static_cast<int>(len));
    return out;
}

// One request as the hub saw it. The handler fills the strings by position, so their order here
// must match its initialiser; the last two members are set afterwards.
struct HubCall {
    std::string method, path, body, contentType, tagsHeader, ifMatch, version, format;
    bool signatureOk = false;
    std::int64_t expiry = 0;
};

class PushTest : public services_test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // This instant is 1741064767 in Unix seconds. The tokens last an hour, which gives the
        // expiry 1741068367 used in the signature test.
        device::Clock::Set(device::Clock::FromUtcCivil({2025, 3, 4, 5, 6, 7, 0}));
        device::TavloNotifications::SetPlatformId("adm-device-7");
        const auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            HubCall call{req.method,
                         req.path,
                         req.body,
                         req.get_header_value("Content-Type"),
                         req.get_header_value("ServiceBusNotification-Tags"),
                         req.get_header_value("If-Match"),
                         req.get_header_value("x-ms-version"),
                         req.get_header_value("ServiceBusNotification-Format")};
            // "SharedAccessSignature sr=<resource>&sig=<sig>&se=<expiry>&skn=<rule>"
            const std::string auth = req.get_header_value("Authorization");
            // The request path comes without its query, but the signature covers the full URL, so
            // the query is put back before hashing. A call signed for another API version would
            // not match.
            const std::string url = _server.Url(req.path) + "?api-version=2015-01";
            const std::string resource = Lower(Escape(Lower(url), true));
            // The expiry is read from the header itself, so this comparison tests only the
            // signature over it; the registration test checks its value. If the field is absent,
            // expiry stays 0 and the comparison fails.
            const auto se = auth.find("&se=");
            if (se != std::string::npos) call.expiry = std::stoll(auth.substr(se + 4));
            const std::string expected =
                "SharedAccessSignature sr=" + resource +
                "&sig=" + Escape(Signature(kHubKey, resource + "\n" + std::to_string(call.expiry)), false) +
                "&se=" + std::to_string(call.expiry) + "&skn=FullAccess";
            // The server library hands header values over percent-decoded.
            call.signatureOk = auth == httplib::detail::decode_url(expected, false);
            // Covers the record as well as _status and _reply, which Answer may be changing from
            // the test's side.
            std::lock_guard lock(_mutex);
            _calls.push_back(call);
            res.status = _status;
            res.set_content(_reply, "application/atom+xml");
        };
        _server.server().Post(R"(/nauro-hub/.*)", handler);
        _server.server().Put(R"(/nauro-hub/.*)", handler);
        _server.server().Delete(R"(/nauro-hub/.*)", handler);
        _server.Start();
        // Set before any plug-in is switched on. The connection string supplies the rule name and
        // key, while the hub URL setting sends the requests to the loopback server instead of the
        // host named in that string.
        SetSetting(device::Settings::NotificationHubConnectionString, kConnection);
        SetSetting(PushNotificationsPlugin::HubUrlSetting, _server.Url("/nauro-hub"));
    }
    // Holds for every later request until the next call; the defaults below apply until then.
    void Answer(int status, std::string reply) {
        std::lock_guard lock(_mutex);
        _status = status;
        _reply = std::move(reply);
    }
    // Returns a copy, so a test can look through it without holding the lock.
    std::vector<HubCall> Calls() {
        std::lock_guard lock(_mutex);
        return _calls;
    }
    // The hub name is set while the plug-in is still off. Instance() then switches it on through
    // the registry, which runs its set-up.
    PushNotificationsPlugin& MakeRegistered() {
        auto& plugin = MakePlugin<PushNotificationsPlugin>("PushPlugin");
        plugin.azure_name = "nauro-hub";
        MakeRegistry({}, {&plugin});
        return *PushNotificationsPlugin::Instance();
    }
    // Collects the outcome of one call. The callback holds a pointer to this object, so it must
    // stay in place until the answer has arrived.
    struct Answered {
        bool called = false;
        bool ok = false;
        std::string text;
        PushNotificationsPlugin::Callback Callback() {
            return [this](bool success, std::string t) {
                called = true;
                ok = success;
                text = std::move(t);
            };
        }
    };

    testing_device::LoopbackServer _server;
    std::mutex _mutex;
    std::vector<HubCall> _calls;
    int _status = 201;
    // The id sits several levels deep under a default namespace here, and directly under the entry
    // in a later reply; the plug-in has to find it in both.
    std::string _reply = R"(<?xml version="1.0" encoding="utf-8"?><entry xmlns="http://www.w3.org/2005/Atom"><content>)"
                         R"(<AdmTemplateRegistrationDescription><RegistrationId>reg-42</RegistrationId>)"
                         R"(</AdmTemplateRegistrationDescription></content></entry>)";
};

TEST_F(PushTest, TheConnectionStringGivesTheHubAddress) {
    // The fixture's hub URL would take precedence over the derived address, so both the settings
    // and the environment variable are cleared first.
    device::Settings::Reset();
    unsetenv(device::Settings::EnvironmentName(PushNotificationsPlugin::HubUrlSetting).c_str());
    struct Case {
        std::string connection;
        std::string url;
    };
    // In the good case the sb scheme becomes https and the hub name is appended, with the letter
    // case kept. A connection string that lacks the needed parts gives an empty address and not a
    // partial one.
    const Case cases[] = {
        {kConnection, "https://Nauro-Space.servicebus.windows.net/nauro-hub"},
        {"Endpoint=sb://ns.example/;SharedAccessKeyName=a", ""},
        {"Endpoint=sb:/;x;y", ""}, // parts shorter than their keys
        {"", ""},
    };
    for (const Case& c : cases) {
        SetSetting(device::Settings::NotificationHubConnectionString, c.connection);
        // Each case gets a new plug-in, switched on by hand after its setting is in place; no
        // registry is needed for that.
        auto& plugin = MakePlugin<PushNotificationsPlugin>("Push");
        plugin.azure_name = "nauro-hub";
        plugin.GetGameObject().SetActive(true);
        // Holds for the unusable strings too: being initialized doesn't mean that there is a hub
        // address.
        EXPECT_TRUE(plugin.IsInitialized());
        EXPECT_EQ(plugin.HubUrl(), c.url) << c.connection;
        Answered unregistered;
        plugin.UnregisterPushNotifications(unregistered.Callback());
        EXPECT_TRUE(unregistered.called) << "no registration id: answered at once, no crash";
    }
    EXPECT_FALSE(LogHolds(kHubKey));
}

TEST_F(PushTest, TheSignatureCoversTheLowerCasedEscapedUrl) {
    PushNotificationsPlugin& plugin = MakeRegistered();
    // Capitals in the host and the path, and a port, make the lower-casing and the escaping
    // visible in the expected value.
    const std::string url = "https://NS.Example:443/Hub/registrations/?api-version=2015-01";
    const std::string resource = "https%3a%2f%2fns.example%3a443%2fhub%2fregistrations%2f%3fapi-version%3d2015-01";
    // The signed text is the escaped resource, a newline and the expiry. Base64 of 32 bytes ends
    // in one =, so the escaped signature ends in %3D.
    EXPECT_EQ(plugin.SharedAccessSignature(url, 1741068367),
              "SharedAccessSignature sr=" + resource + "&sig=" +
                  Escape(Signature(kHubKey, resource + "\n1741068367"), false) + "&se=1741068367&skn=FullAccess");
    // The helper itself returns the Base64 unescaped; escaping belongs to the step that builds the
    // header.
    EXPECT_EQ(PushNotificationsPlugin::HMACSHA256(kHubKey, "x"), Signature(kHubKey, "x"));
}

TEST_F(PushTest, RegistrationPostsThenPutsTheEscapedTemplateBodySigned) {
    PushNotificationsPlugin& plugin = MakeRegistered();
    Answered first;
    // The user name becomes the first tag, ahead of the list. The markup characters would break
    // the XML body or close its Tags element early if they went in raw.
    plugin.RegisterPushNotifications("user<&>1", first.Callback(), {"fans", "ep</Tags>2"});
    // The answer arrives over several frames. Stopping here on a timeout keeps the checks below
    // from reading a request that was never made.
    ASSERT_TRUE(StepUntil([&] { return first.called; }));
    EXPECT_TRUE(first.ok) << first.text;
    EXPECT_EQ(first.text, "reg-42");
    EXPECT_EQ(device::Prefs::GetString("RegistrationNotification"), "reg-42");
    EXPECT_EQ(device::TavloNotifications::Record().registeredObjects, std::vector<std::string>{"PushPlugin"});

    ASSERT_EQ(Calls().size(), 1u);
    // Copied out because Calls() returns a temporary vector; a reference into it would dangle
    // after this line.
    const HubCall post = Calls()[0];
    EXPECT_EQ(post.method, "POST");
    // With no stored id the path ends at the collection, and the hub's reply supplies the id.
    EXPECT_EQ(post.path, "/nauro-hub/registrations/");
    EXPECT_TRUE(post.signatureOk);
    EXPECT_EQ(post.expiry, device::Clock::UnixSeconds() + 3600);
    EXPECT_EQ(post.contentType, "application/atom+xml;type=entry;charset=utf-8");
    EXPECT_EQ(post.version, "2015-01");
    // Parsing undoes the escaping, so the text must equal the tags as passed in. A raw closing tag
    // would make the parse fail or change the structure.
    pugi::xml_document body;
    ASSERT_TRUE(body.load_string(post.body.c_str())) << post.body;
    const auto description = body.child("entry").child("content").child("AdmTemplateRegistrationDescription");
    EXPECT_STREQ(description.child("Tags").text().get(), "user<&>1,fans,ep</Tags>2")
        << "each value escaped: it stays text and injects no element";
    EXPECT_STREQ(description.child("AdmRegistrationId").text().get(), "adm-device-7");
    // rfind with position 0 can match only at the start, so this is a prefix test. The leading
    // space is part of the template.
    EXPECT_EQ(std::string(description.child("BodyTemplate").text().get()).rfind(R"T( {"data":{"title":"$(title)")T", 0),
              0u);
    // Tags, AdmRegistrationId and BodyTemplate are the three; an extra element would show that a
    // value had turned into markup.
    EXPECT_EQ(std::distance(description.children().begin(), description.children().end()), 3);

    Answer(200, "<entry><RegistrationId>reg-42</RegistrationId></entry>");
    Answered second;
    // The id stored by the first registration turns this one into an update: PUT instead of POST,
    // with the id at the end of the path.
    plugin.RegisterPushNotifications("user1", second.Callback(), {"fans"});
    ASSERT_TRUE(StepUntil([&] { return second.called; }));
    EXPECT_TRUE(second.ok);
    EXPECT_EQ(Calls().back().method, "PUT");
    EXPECT_EQ(Calls().back().path, "/nauro-hub/registrations/reg-42");
    EXPECT_TRUE(Calls().back().signatureOk);
    EXPECT_EQ(device::TavloNotifications::Record().registeredObjects.size(), 1u) << "the platform id is kept";
    EXPECT_FALSE(LogHolds(kHubKey));
}

TEST_F(PushTest, HubFaultsAreFailuresAndKeepTheStoredId) {
    // Stored before the plug-in is switched on, so it starts as one that registered in an earlier
    // run.
    device::Prefs::SetString("RegistrationNotification", "old-id");
    PushNotificationsPlugin& plugin = MakeRegistered();
    struct Case {
        int status;
        std::string reply;
    };
    // Two cases fail by status and two by content: a 200 or 201 counts as success only if a
    // registration id can be read from the reply.
    const Case cases[] = {{500, "hub down"},
                          {404, "no such registration"},
                          {201, "<entry>no id here</entry>"},
                          {200, "not xml at all <"}};
    // One plug-in goes through all four faults, so each failure must also leave it able to send
    // the next request. Even the 404 doesn't drop the stored id.
    for (const Case& c : cases) {
        Answer(c.status, c.reply);
        Answered answered;
        plugin.RegisterPushNotifications("user1", answered.Callback(), {"t"});
        ASSERT_TRUE(StepUntil([&] { return answered.called; })) << c.reply;
        EXPECT_FALSE(answered.ok) << c.reply;
        EXPECT_EQ(answered.text, c.reply);
        EXPECT_EQ(plugin.RegistrationID(), "old-id");
        EXPECT_EQ(Calls().back().path, "/nauro-hub/registrations/old-id");
    }
}

TEST_F(PushTest, WithoutAPlatformIdTheRegistrationFailsAfterTenSeconds) {
    device::TavloNotifications::SetPlatformId("");
    PushNotificationsPlugin& plugin = MakeRegistered();
    Answered answered;
    plugin.RegisterPushNotifications("user1", answered.Callback(), {"t"});
    // 9.5 seconds, then 10.5 in total: the two steps lie on either side of the ten second limit.
    StepSeconds(9.5f);
    EXPECT_FALSE(answered.called);
    StepSeconds(1.0f);
    EXPECT_TRUE(answered.called) << "the caller hears of it instead of waiting for ever";
    EXPECT_FALSE(answered.ok);
    // The wait comes before the hub request, so nothing is sent without a platform id.
    EXPECT_TRUE(Calls().empty());
}

TEST_F(PushTest, UnregisterAndSend) {
    PushNotificationsPlugin& plugin = MakeRegistered();
    Answered none;
    plugin.UnregisterPushNotifications(none.Callback());
    // No frames are stepped: with no id the callback runs inside the call itself.
    ASSERT_TRUE(none.called);
    EXPECT_EQ(none.text, "Registration ID is null or empty");

    Answered registered;
    plugin.RegisterPushNotifications("u", registered.Callback(), {"t"});
    ASSERT_TRUE(StepUntil([&] { return registered.called; }));
    Answer(200, "deleted");
    Answered unregistered;
    plugin.UnregisterPushNotifications(unregistered.Callback());
    ASSERT_TRUE(StepUntil([&] { return unregistered.called; }));
    EXPECT_TRUE(unregistered.ok);
    EXPECT_EQ(Calls().back().method, "DELETE");
    EXPECT_EQ(Calls().back().path, "/nauro-hub/registrations/reg-42");
    // The quotes are part of the header value. The star matches whichever version of the
    // registration the hub holds, so the delete needs no version tag.
    EXPECT_EQ(Calls().back().ifMatch, "\"*\"");
    EXPECT_TRUE(Calls().back().signatureOk);
    // The platform library is told to unregister both times, including the first call, which had
    // no registration id.
    EXPECT_EQ(device::TavloNotifications::Record().unregisterCount, 2);

    // An empty body is enough here: unlike registering, sending needs no id from the reply.
    Answer(201, "");
    Answered sent;
    // The tag expression travels in a header and the properties become the JSON body, in the order
    // given.
    plugin.SendRemoteNotification("user1 && fans", {{"title", "Hi"}, {"message", "Back?"}}, sent.Callback());
    ASSERT_TRUE(StepUntil([&] { return sent.called; }));
    EXPECT_TRUE(sent.ok);
    const HubCall send = Calls().back();
    EXPECT_EQ(send.path, "/nauro-hub/messages/");
    EXPECT_EQ(send.tagsHeader, "user1 && fans");
    EXPECT_EQ(send.format, "template");
    EXPECT_EQ(send.contentType, "application/json;charset=utf-8");
    EXPECT_EQ(send.body, R"({"title":"Hi","message":"Back?"})");

    // Taken as a baseline, so the check below doesn't depend on how many requests came before.
    const size_t before = Calls().size();
    Answered injected;
    // A line break would end the tags header and begin another one. The expression is refused
    // inside the call, before any request is built.
    plugin.SendRemoteNotification("fans\r\nX-Evil: 1", {}, injected.Callback());
    EXPECT_TRUE(injected.called);
    EXPECT_FALSE(injected.ok);
    plugin.SendRemoteNotification("", {}, injected.Callback());
    // Gives a request that had been started after all some frames to go out before the count is
    // compared.
    StepFrames(3);
    EXPECT_EQ(Calls().size(), before) << "no request for an empty or broken tag expression";
}

TEST_F(PushTest, LocalNotificationsAndClearing) {
    PushNotificationsPlugin& plugin = MakeRegistered();
    // Switching the plug-in on accounts for the first clear; pausing and returning add one each,
    // which makes three.
    EXPECT_EQ(device::TavloNotifications::Record().clearCount, 1) << "set-up clears the library's state";
    Application::SetPaused(true);
    Application::SetPaused(false);
    EXPECT_EQ(device::TavloNotifications::Record().clearCount, 3) << "pausing and returning each clear once";
    // The pause state belongs to the application and not to the plug-in, so it's put back for what
    // follows.
    Application::Reset();

    const auto now = device::Clock::UtcNow();
    plugin.SendLocalNotification(7, "Come back", now + std::chrono::hours(2));
    // A time in the past is handed on as it is, neither dropped nor moved to the present. The
    // optional last argument names the sound, which is empty by default.
    plugin.SendLocalNotification(8, "Past", now - std::chrono::minutes(1), "ping");
    auto shown = device::TavloNotifications::Record().shown;
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, Application::productName);
    EXPECT_EQ(shown[0].message, "Come back");
    EXPECT_EQ(shown[0].iconColour, "000000");
    EXPECT_EQ(shown[0].soundName, "");
    // Two hours are 2 * 3600 * 1000 = 7200000 milliseconds; the library takes an absolute time,
    // not a delay.
    EXPECT_EQ(shown[0].triggerMs, device::Clock::UnixMilliseconds() + 7200000);
    EXPECT_EQ(shown[1].soundName, "ping");
    EXPECT_LT(shown[1].triggerMs, device::Clock::UnixMilliseconds());
    plugin.CancelNotification(7);
    EXPECT_EQ(device::TavloNotifications::Record().cancelled, std::vector<std::int32_t>{7});
    plugin.CancelAllNotifications();
    EXPECT_TRUE(device::TavloNotifications::Record().shown.empty());
}

TEST_F(PushTest, InstanceSetsThePluginUpAndADestroyedOneIsLookedUpAgain) {
    auto& plugin = MakePlugin<PushNotificationsPlugin>("PushPlugin");
    PluginsController& registry = MakeRegistry({}, {&plugin});
    EXPECT_EQ(PushNotificationsPlugin::Instance(), &plugin);
    EXPECT_TRUE(plugin.IsInitialized());
    // Only the plug-in goes; the registry stays and was built with it in its list. The next lookup
    // must give null and not the destroyed object.
    engine::DestroyImmediate(&plugin.GetGameObject());
    EXPECT_EQ(PushNotificationsPlugin::Instance(), nullptr);
    (void)registry;
}

} // namespace
#endif

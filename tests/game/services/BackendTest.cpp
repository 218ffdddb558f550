/*
 * Runs the backend client against a loopback server that checks signatures as the real exchange
 * requires: the form field data holds base64 JSON, and hash is the MD5 of that JSON followed by
 * the signing key. A test sets the server's reply, starts an operation, steps frames until its
 * callback has run, and then looks at the result and at the requests seen. The handler runs on the
 * server's thread, so the reply and the request list are shared under a mutex. Most tests first
 * start a manager, whose own list request is the first one recorded.
 */
#include <openssl/evp.h>
#include <openssl/md5.h>

#include <mutex>

#include "ServicesTest.h"
#include "device/http/Http.h"
#include "device/http/LoopbackServer.h"
#include "game/services/ServerManager.h"

#if defined(NAURO_LOOPBACK_SERVER)
namespace {

// Used both for the client's setting and for the server's check; if the two differed, requests
// would be answered with 403.
const char* const kSigningKey = "sign-Key-7f3a";

// Computed here with OpenSSL directly, independent of the game's encoders.
std::string Md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        // High half first, so the byte 0x3a becomes "3a"; MD5's 16 bytes give 32 digits.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

std::string FromBase64(const std::string& text) {
    std::string out(text.size(), '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    // Malformed base64 gives an empty text, and the handler's hash check then refuses the request.
    if (n < 0) return "";
    // EVP_DecodeBlock counts padding as decoded zero bytes. "QQ==" reports 3 bytes, and taking off
    // 2 leaves the single "A".
    out.resize(static_cast<size_t>(n) - (text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0));
    return out;
}

std::string ToBase64(const std::string& raw) {
    // Four characters for each started group of three bytes: 4 bytes need 8 characters.
    std::string out(4 * ((raw.size() + 2) / 3), '\0');
    // The call also writes a closing zero byte, which falls on the string's own terminator and so
    // needs no extra room.
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), reinterpret_cast<const unsigned char*>(raw.data()),
                    static_cast<int>(raw.size()));
    return out;
}

// Form escaping as a browser does it: unreserved characters stay, a space is "+", the rest %XX.
std::string FormEscape(const std::string& text) {
    std::string out;
    char buf[4];
    // Read as unsigned because isalnum is undefined for negative values, and a sign-extended byte
    // would not fit the two hex digits that buf has room for. In base64 this turns "+" into %2B,
    // "/" into %2F and "=" into %3D.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

// One request as the server received it, copied out because the library's request object does not
// outlive the handler.
struct Seen {
    std::string path;
    std::string publickey; // the query's value
    std::string body;
    std::string data, hash;
    std::string json; // decoded from data
};

class BackendTest : public services_test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        SetSetting(device::Settings::BackendSigningKey, kSigningKey);
        _server.server().Post("/api/v1", [this](const httplib::Request& req, httplib::Response& res) {
            Seen s{req.path,
                   req.get_param_value("publickey"),
                   req.body,
                   req.get_param_value("data"),
                   req.get_param_value("hash"),
                   ""};
            s.json = FromBase64(s.data);
            std::function<void(const Seen&, httplib::Response&)> reply;
            {
                // The request is recorded before its hash is checked, so refused ones count as
                // well. The reply is copied under the lock but run after it is released; otherwise
                // a slow reply would block the test whenever it asks for the requests seen.
                std::lock_guard lock(_mutex);
                _seen.push_back(s);
                reply = _reply;
            }
            // Since a wrong signature gets 403 whatever reply was set, any test that sees its own
            // reply come through has also proved the signing.
            if (s.hash != Md5Hex(s.json + kSigningKey)) {
                res.status = 403;
                res.set_content(R"({"success":false,"errorcode":403,"errormessage":"bad hash"})", "application/json");
                return;
            }
            // Calling an empty std::function throws, so a test has to set a reply before its first
            // request arrives.
            reply(s, res);
        });
        _server.Start();
    }

    void Reply(std::function<void(const Seen&, httplib::Response&)> reply) {
        std::lock_guard lock(_mutex);
        _reply = std::move(reply);
    }
    void ReplyWith(int status, const std::string& body) {
        // Status and body are captured by value, because the lambda runs later on the server's
        // thread. The reply stays in force until another one is set.
        Reply([status, body](const Seen&, httplib::Response& res) {
            res.status = status;
            res.set_content(body, "application/json");
        });
    }
    std::vector<Seen> SeenRequests() {
        std::lock_guard lock(_mutex);
        return _seen;
    }

    // A manager whose start-up list request has been answered (with whatever the reply is now).
    ServerManager& MakeManager(const std::string& apiUrl, const std::string& publicKey = "pub-Key 1") {
        GameObject* go = GameObject::Create("ServerManager");
        // Activation is what starts the manager, so the key and the address must be in place
        // before it.
        go->SetActive(false);
        auto* manager = go->AddComponent<ServerManager>();
        manager->publicKey = publicKey;
        manager->url = apiUrl;
        go->SetActive(true);
        return *manager;
    }
    ServerManager& MakeStartedManager() {
        ReplyWith(200, R"({"success":true,"errorcode":0})");
        ServerManager& m = MakeManager(_server.Url("/api"));
        // Waits for exactly one request, so this helper has to be the first thing in a test that
        // talks to the server.
        EXPECT_TRUE(StepUntil([&] { return SeenRequests().size() == 1; }));
        // The server records a request before it answers it; the extra frames give the start-up
        // answer time to be handled before the test goes on.
        StepFrames(2);
        return m;
    }

    // Runs an operation to its callback.
    template <class Op>
    void RunToCallback(bool& called, Op op) {
        // The flag must be false on entry, or the wait ends at once with old results. A failed
        // assert returns from this helper only, so the calling test carries on.
        op();
        ASSERT_TRUE(StepUntil([&] { return called; }));
    }

    testing_device::LoopbackServer _server;
    // Guards _seen and _reply, which both the server's thread and the test use.
    std::mutex _mutex;
    std::vector<Seen> _seen;
    std::function<void(const Seen&, httplib::Response&)> _reply;
};

TEST_F(BackendTest, TheStartUpListIsASignedFormPostToTheVersionedAddress) {
    // A trailing slash on the base address must make no difference.
    for (const std::string& base : {_server.Url("/api"), _server.Url("/api/")}) {
        // Static and left over from the previous round; cleared so the check below cannot pass on
        // the old value.
        BRequest::APIURL.clear();
        ReplyWith(200, R"({"success":true,"errorcode":0})");
        const size_t before = SeenRequests().size();
        ServerManager& manager = MakeManager(base);
        // The space in the key is %20 in the query, while form values in the body write a space as
        // "+".
        EXPECT_EQ(BRequest::APIURL, _server.Url("/api/v1?publickey=pub-Key%201")) << base;
        ASSERT_TRUE(StepUntil([&] { return SeenRequests().size() == before + 1; })) << base;
        const Seen s = SeenRequests().back();
        EXPECT_EQ(s.path, "/api/v1");
        EXPECT_EQ(s.publickey, "pub-Key 1");
        const std::string json = R"({"publickey":"pub-Key 1","section":"gamevars","action":"list"})";
        EXPECT_EQ(s.json, json);
        EXPECT_EQ(s.hash, Md5Hex(json + kSigningKey));
        // Compares the raw body and not the parsed fields, since parsing would hide a value sent
        // unescaped.
        EXPECT_EQ(s.body, "data=" + FormEscape(ToBase64(json)) + "&hash=" + Md5Hex(json + kSigningKey))
            << "every form value escaped, fields in order";
        // Removed at once, so the next round's manager is not a second one beside it.
        engine::DestroyImmediate(&manager.GetGameObject());
    }
    EXPECT_FALSE(LogHolds(kSigningKey));
    for (const Seen& s : SeenRequests())
        EXPECT_EQ(s.body.find(kSigningKey), std::string::npos) << "the signing key never leaves the device";
}

TEST_F(BackendTest, APayloadsOwnSectionEntriesAreReplacedByTheCallsOwn) {
    BRequest::Initialize("pk", kSigningKey, _server.Url("/api"));
    BDictionary payload;
    payload.SetProperty("section", "evil");
    payload.SetProperty("collectionname", "saves");
    payload.SetProperty("publickey", "other");
    // The payload's own entries come first and the call's three follow. Its "section" stood first
    // but ends up after publickey, so old entries are taken out and added again, not overwritten
    // in place.
    EXPECT_EQ(BRequest::PayloadJson("documents", "delete", &payload),
              R"({"collectionname":"saves","publickey":"pk","section":"documents","action":"delete"})");
}

TEST_F(BackendTest, RepliesBecomeRecordsAndEveryServerFaultIsAFailure) {
    ServerManager& manager = MakeStartedManager();
    (void)manager;
    struct Case {
        const char* what;
        int status;
        std::string body;
        bool success;
        int errorcode;
        std::string message;
    };
    // An error code of 5.9 is cut to 5, and two messages are joined with " | ". A body that is no
    // object, or has no errorcode, becomes code 1 with the body itself as the message; an empty
    // body gets the general message. A 404 or 500 fails even when its body claims success, and
    // then the status line is the message.
    const Case cases[] = {
        {"success", 200, R"({"success":true,"errorcode":0,"extra":1})", true, 0, ""},
        {"exception only", 200, R"({"success":false,"errorcode":5,"exceptionmessage":"boom"})", false, 5, "boom"},
        {"error and exception", 200,
         R"({"success":false,"errorcode":5.9,"errormessage":"bad","exceptionmessage":"boom"})", false, 5, "bad | boom"},
        {"array", 200, R"([1,2])", false, 1, "[1,2]"},
        {"plain text", 200, "hello", false, 1, "hello"},
        {"no errorcode", 200, R"({"success":true})", false, 1, R"({"success":true})"},
        {"empty", 200, "", false, 1, BResponse::GeneralErrorMessage},
        {"not found", 404, R"({"success":true,"errorcode":0})", false, 1, "HTTP/1.1 404 Not Found"},
        {"server error", 500, R"({"success":true,"errorcode":0})", false, 1, "HTTP/1.1 500 Internal Server Error"},
    };
    for (const Case& c : cases) {
        ReplyWith(c.status, c.body);
        bool called = false;
        BResponse got;
        BDocumentOptions options;
        options.collectionname("saves");
        RunToCallback(called, [&] {
            BDocuments().Delete(options, [&](BResponse r) {
                EXPECT_FALSE(called) << c.what << ": one answer only";
                called = true;
                got = std::move(r);
            });
        });
        EXPECT_EQ(got.success, c.success) << c.what;
        EXPECT_EQ(got.errorcode, c.errorcode) << c.what;
        EXPECT_EQ(got.errormessage, c.message) << c.what;
    }
    // Checks the last case's request: the option's entry comes first, then the three the call
    // adds.
    const Seen last = SeenRequests().back();
    EXPECT_EQ(last.json,
              R"({"collectionname":"saves","publickey":"pub-Key 1","section":"documents","action":"delete"})");
}

TEST_F(BackendTest, TransportFaultsReachTheCallbackAsFailures) {
    // Set before the manager is made. The slow reply sleeps 1600 ms, which is past this limit
    // without making the test long.
    SetSetting(BRequest::TimeoutSetting, "1");
    MakeStartedManager();
    struct Case {
        const char* what;
        std::function<void(const Seen&, httplib::Response&)> reply;
    };
    const Case cases[] = {
        {"slow past the time-out",
         [](const Seen&, httplib::Response& res) {
             std::this_thread::sleep_for(std::chrono::milliseconds(1600));
             res.set_content(R"({"success":true,"errorcode":0})", "application/json");
         }},
        {"dropped connection",
         [](const Seen&, httplib::Response& res) {
             // Promises 100 bytes, delivers 13 and returns false, which breaks the connection off
             // in the middle of the body.
             res.set_content_provider(100, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
                 sink.write(R"({"success":tr)", 13);
                 return false;
             });
         }},
    };
    for (const Case& c : cases) {
        Reply(c.reply);
        bool called = false;
        BResponse got;
        // Starts as true, so that the false expected below must come from the callback.
        got.success = true;
        RunToCallback(called, [&] {
            BGameVars().LoadSingle("speed", [&](GameVar, BResponse r) {
                called = true;
                got = std::move(r);
            });
        });
        EXPECT_FALSE(got.success) << c.what;
        EXPECT_EQ(got.errorcode, 1) << c.what;
        EXPECT_FALSE(got.errormessage.empty()) << c.what;
    }
}

TEST_F(BackendTest, GameVariablesAreReadUnderThePublicKeyAndByName) {
    MakeStartedManager();
    // A list reply holds the variables in an object under the public key; each of its members
    // becomes one GameVar.
    ReplyWith(200, R"({"success":true,"errorcode":0,"pub-Key 1":{"speed":3.5,"mode":"hard"}})");
    std::vector<GameVar> vars;
    BResponse response;
    bool called = false;
    RunToCallback(called, [&] {
        BGameVars().List([&](std::vector<GameVar> v, BResponse r) {
            called = true;
            vars = std::move(v);
            response = std::move(r);
        });
    });
    EXPECT_TRUE(response.success);
    ASSERT_EQ(vars.size(), 2u);
    EXPECT_EQ(vars[0].name(), "speed");
    EXPECT_EQ(vars[0].value(), "3.5");
    // The record keeps the original pair and gains name and value. The value remains a number
    // here, while value() gives it as the text "3.5".
    EXPECT_EQ(vars[0].Map().dump(), R"({"speed":3.5,"name":"speed","value":3.5})");
    EXPECT_EQ(vars[1].name(), "mode");
    EXPECT_EQ(vars[1].value(), "hard");

    ReplyWith(200, R"({"success":true,"errorcode":0,"other":{"speed":1}})");
    called = false;
    RunToCallback(called, [&] {
        BGameVars().List([&](std::vector<GameVar> v, BResponse r) {
            called = true;
            vars = std::move(v);
            response = std::move(r);
        });
    });
    EXPECT_TRUE(response.success);
    EXPECT_TRUE(vars.empty()) << "no entry under the public key: an empty list with the successful response";

    // A single variable's reply has its value under the variable's own name at the top level, not
    // under the public key.
    ReplyWith(200, R"({"success":true,"errorcode":0,"speed":7})");
    GameVar single;
    called = false;
    RunToCallback(called, [&] {
        BGameVars().LoadSingle("speed", [&](GameVar v, BResponse r) {
            called = true;
            single = std::move(v);
            response = std::move(r);
        });
    });
    EXPECT_EQ(single.name(), "speed");
    EXPECT_EQ(single.value(), "7");
    EXPECT_EQ(SeenRequests().back().json,
              R"({"name":"speed","publickey":"pub-Key 1","section":"gamevars","action":"single"})");
}

TEST_F(BackendTest, ServerTimeIsABareIntegerAndUpdatesTheTimestamp) {
    ServerManager& manager = MakeStartedManager();
    std::vector<std::int32_t> raised;
    // The event is static and the handler refers to a local vector, so the token is kept for
    // removal before the test ends.
    const auto token = ServerManager::EventTimestampUpdated.Add([&](std::int32_t t) { raised.push_back(t); });
    // This operation expects a bare integer and not the usual object with success and errorcode.
    ReplyWith(200, "1700000123");
    manager.UpdateCurrentTimestamp();
    ASSERT_TRUE(StepUntil([&] { return !raised.empty(); }));
    EXPECT_EQ(manager.GlobalTimestamp(), 1700000123);
    EXPECT_EQ(SeenRequests().back().json, R"({"publickey":"pub-Key 1","section":"gameutils","action":"time"})");

    struct Case {
        int status;
        std::string body;
        std::int32_t time;
        bool success;
    };
    // Text that is no integer gives -1. A 500 whose body is "43" still delivers 43 but with
    // success false, so a caller must look at the flag and not only at the number.
    const Case cases[] = {{200, "42", 42, true}, {200, "abc", -1, false}, {500, "43", 43, false}, {200, "", -1, false}};
    for (const Case& c : cases) {
        ReplyWith(c.status, c.body);
        bool called = false;
        std::int32_t time = 0;
        // Starts as true so that a reported failure can be told from an untouched flag.
        bool ok = true;
        RunToCallback(called, [&] {
            BGameUtils().Time([&](std::int32_t t, bool s) {
                called = true;
                time = t;
                ok = s;
            });
        });
        EXPECT_EQ(time, c.time) << c.body;
        EXPECT_EQ(ok, c.success) << c.body;
    }
    ReplyWith(200, "letters");
    // Cleared so that the message awaited below can only come from this update.
    log.Clear();
    manager.UpdateCurrentTimestamp();
    ASSERT_TRUE(StepUntil([&] { return log.Contains("Error getting timestamp!"); }));
    // A failed update keeps the earlier timestamp and raises no event, so listeners see only good
    // values.
    EXPECT_EQ(manager.GlobalTimestamp(), 1700000123);
    EXPECT_EQ(raised.size(), 1u);
    ServerManager::EventTimestampUpdated.Remove(token);
}

TEST_F(BackendTest, OfflineOperationsAnswerBeforeTheyReturn) {
    MakeStartedManager();
    // Switched off only after the manager has started, because its start-up list needs the
    // connection.
    device::Reachability::SetOverride(device::NetworkReachability::NotReachable);
    std::vector<std::string> answers;
    BGameVars().List([&](std::vector<GameVar> v, BResponse r) {
        answers.push_back("list " + std::to_string(v.size()) + " " + r.errormessage);
    });
    BGameVars().LoadSingle("x", [&](GameVar, BResponse r) { answers.push_back("single " + r.errormessage); });
    BDocuments().Delete(BDocumentOptions(), [&](BResponse r) { answers.push_back("delete " + r.errormessage); });
    BGameUtils().Time(
        [&](std::int32_t t, bool ok) { answers.push_back("time " + std::to_string(t) + (ok ? " ok" : "")); });
    // No frame has been stepped, so the callbacks ran inside the calls. Code that uses these
    // operations must be ready for an answer before the call returns. The list is empty and the
    // time is -1 without " ok".
    EXPECT_EQ(answers, (std::vector<std::string>{"list 0 No internet connection", "single No internet connection",
                                                 "delete No internet connection", "time -1"}));
    // The one request is the manager's start-up list; the four operations added none.
    EXPECT_EQ(SeenRequests().size(), 1u);
}

TEST_F(BackendTest, WithoutAManagerOrWithAPlainHttpAddressRequestsFailAndTheGameGoesOn) {
    bool called = false;
    BResponse got;
    got.success = true;
    BDocuments().Delete(BDocumentOptions(), [&](BResponse r) {
        called = true;
        got = std::move(r);
    });
    EXPECT_TRUE(called) << "no manager to host the request: it fails at once";
    EXPECT_FALSE(got.success);

    ServerManager& manager = MakeManager("http://backend.example.test/api");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "must use https"));
    StepFrames(1);
    called = false;
    // The first half left this false, so it is set again to make the second answer count.
    got.success = true;
    BDocuments().Delete(BDocumentOptions(), [&](BResponse r) {
        called = true;
        got = std::move(r);
    });
    // With a manager present the refusal may arrive a frame later, unlike the immediate answer
    // above.
    StepFrames(1);
    EXPECT_TRUE(called);
    EXPECT_FALSE(got.success);
    EXPECT_EQ(got.errormessage, BResponse::GeneralErrorMessage);
    EXPECT_EQ(device::Http::ActiveCount(), 0) << "nothing was sent";
    (void)manager;
}

} // namespace
#endif

/*
 * Runs the HTTP client against a server in the same process and checks results, status codes,
 * error texts and request lifetime. Requests do not block: a test starts one, polls it with
 * PollUntilDone or Http::Update, and reads the outcome once it is done. ConnectionError means that
 * no complete reply arrived, while ProtocolError means that the server answered with an error
 * status. Tests that need the server are compiled only when its library is available; those for
 * refused connections and other schemes run without it.
 */
#include "device/http/Http.h"

#include "LoopbackServer.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <filesystem>
#include <future>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using device::Http;
using device::HttpMethod;
using device::HttpResult;
using testing_device::PollUntilDone;

#if defined(NAURO_LOOPBACK_SERVER)
using testing_device::LoopbackServer;

// Replies with what it received, so each test can read back the method, body and headers.
void AddEcho(httplib::Server& s) {
    // Joins the fields with "|", and a missing header leaves an empty field: a plain GET with
    // X-Test set to hello gives "GET||hello|".
    const auto echo = [](const httplib::Request& req, httplib::Response& res) {
        res.set_header("X-Reply", "from-server");
        res.set_content(req.method + "|" + req.get_header_value("Content-Type") + "|" + req.get_header_value("X-Test") +
                            "|" + req.body,
                        "text/plain");
    };
    s.Get("/echo", echo);
    s.Post("/echo", echo);
    s.Put("/echo", echo);
    s.Delete("/echo", echo);
}

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        AddEcho(_server.server());
        // The digits in the path become both status and body, so /status/404 replies 404 with
        // "body of 404".
        _server.server().Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_content("body of " + std::string(req.matches[1]), "text/plain");
        });
        _server.Start();
    }
    // Its destructor stops the server and joins its thread, so each test has a server and port of
    // its own.
    LoopbackServer _server;
};

struct MethodCase {
    const char* name;
    HttpMethod method;
    std::string body;
    std::string contentType;
    std::string expected; // method|content type|X-Test|body as the server saw them
};

TEST_F(HttpTest, EachMethodSendsItsBodyAndHeaders) {
    const MethodCase cases[] = {
        {"GET", HttpMethod::Get, "", "", "GET||hello|"},
        {"POST raw", HttpMethod::Post, "{\"a\":1}", "application/json", "POST|application/json|hello|{\"a\":1}"},
        {"PUT", HttpMethod::Put, "blob bytes", "application/octet-stream",
         "PUT|application/octet-stream|hello|blob bytes"},
        {"DELETE", HttpMethod::Delete, "", "", "DELETE||hello|"},
    };
    for (const auto& c : cases) {
        auto request = Http::Send({c.method, _server.Url("/echo"), {{"X-Test", "hello"}}, c.body, c.contentType});
        // Fatal on failure, because the checks below mean nothing for a request that is still
        // running.
        ASSERT_TRUE(PollUntilDone(*request)) << c.name;
        EXPECT_EQ(request->result(), HttpResult::Success) << c.name << ": " << request->error();
        EXPECT_EQ(request->responseCode(), 200) << c.name;
        EXPECT_EQ(request->text(), c.expected) << c.name;
        // The server sends "X-Reply"; asking in lower case checks that header lookup ignores case.
        EXPECT_EQ(request->GetResponseHeader("x-reply"), "from-server") << c.name;
        EXPECT_EQ(request->error(), "") << c.name;
        EXPECT_FLOAT_EQ(request->downloadProgress(), 1.0f);
    }
}

TEST_F(HttpTest, FormPostIsUrlEncodedInOrder) {
    auto request = Http::PostForm(_server.Url("/echo"), {{"data", "eyJ4IjoxfQ=="}, {"hash", "a b&c"}});
    ASSERT_TRUE(PollUntilDone(*request));
    // The equals signs inside the value become %3D, so they cannot be taken for the separator
    // between name and value. The empty third field is X-Test, which this request does not send.
    EXPECT_EQ(request->text(), "POST|application/x-www-form-urlencoded||data=eyJ4IjoxfQ%3D%3D&hash=a+b%26c");
}

TEST_F(HttpTest, StatusCodes) {
    // For an error status, the error text is the status line of the reply; for 200 it stays empty.
    const std::tuple<int, HttpResult, const char*> cases[] = {
        {200, HttpResult::Success, ""},
        {404, HttpResult::ProtocolError, "HTTP/1.1 404 Not Found"},
        {500, HttpResult::ProtocolError, "HTTP/1.1 500 Internal Server Error"},
    };
    for (const auto& [status, result, error] : cases) {
        auto request = Http::Get(_server.Url("/status/" + std::to_string(status)));
        ASSERT_TRUE(PollUntilDone(*request));
        EXPECT_EQ(request->responseCode(), status);
        EXPECT_EQ(request->result(), result) << status;
        EXPECT_EQ(request->error(), error);
        // The body of an error reply is still readable.
        EXPECT_EQ(request->text(), "body of " + std::to_string(status));
    }
}

TEST_F(HttpTest, PollingNeverWaitsForTheServer) {
    std::promise<void> release;
    // Shared because the handler is stored in a copyable function object, and a plain future
    // cannot be copied. If an assertion ends the test early, destroying the promise also wakes the
    // handler, so stopping the server does not wait out the 20 seconds.
    std::shared_future<void> released = release.get_future().share();
    _server.server().Get("/slow", [released](const httplib::Request&, httplib::Response& res) {
        // Bounded, so a broken client fails the test instead of hanging it.
        released.wait_for(std::chrono::seconds(20));
        res.set_content("late", "text/plain");
    });
    auto request = Http::Get(_server.Url("/slow"));
    // Each poll stands for one frame: it returns while the server is still holding the reply.
    for (int frame = 0; frame < 50; ++frame) {
        ASSERT_FALSE(request->isDone()) << "frame " << frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(request->result(), HttpResult::InProgress);
    release.set_value();
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->text(), "late");
}

TEST_F(HttpTest, ServerClosingMidReplyGivesAnError) {
    _server.server().Get("/cut", [](const httplib::Request&, httplib::Response& res) {
        // Announces 1000 bytes but delivers 7: the second call comes with offset 7 and returns
        // false. The client must report the short body as an error even though the reply had begun
        // normally.
        res.set_content_provider(1000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset > 0) return false; // drop the connection after the first part
            sink.write("partial", 7);
            return true;
        });
    });
    auto request = Http::Get(_server.Url("/cut"));
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->result(), HttpResult::ConnectionError);
    EXPECT_FALSE(request->error().empty());
    EXPECT_LT(request->downloadedBytes(), 1000u);
}

TEST_F(HttpTest, RequestsUnpolledStillFinishThroughUpdate) {
    auto a = Http::Get(_server.Url("/echo"));
    auto b = Http::Get(_server.Url("/status/404"));
    EXPECT_EQ(Http::ActiveCount(), 2);
    // The && asks b only after a is done, so until then b is not polled itself and Update has to
    // move it along. The loop gives up after 20000 waits of 1 ms.
    for (int i = 0; i < 20000 && !(a->isDone() && b->isDone()); ++i) {
        Http::Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(a->responseCode(), 200);
    EXPECT_EQ(b->responseCode(), 404);
    a.reset();
    b.reset();
    // Checked once both handles are released, so neither finished request may remain counted.
    EXPECT_EQ(Http::ActiveCount(), 0);
}

TEST_F(HttpTest, ReleasingARunningRequestAbortsIt) {
    auto request = Http::Get(_server.Url("/echo"));
    // Polls once so that the request has had a chance to start before its handle is dropped.
    request->isDone();
    request.reset();
    EXPECT_EQ(Http::ActiveCount(), 0);
    // One more update after the release, which must cope with the request being gone.
    Http::Update();
}

#else
// This plain TEST can use the suite name only in this branch, since GoogleTest does not allow TEST
// and TEST_F to share a suite. The tests built in both cases therefore use another name.
TEST(HttpTest, LoopbackServerTests) { GTEST_SKIP() << "the test support does not link cpp-httplib"; }
#endif

int UnusedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and the system picks a free one at bind.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t length = sizeof addr;
    // bind does not write the chosen port back, so it is read from the socket, in network byte
    // order.
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    close(fd); // nobody listens there now
    return ntohs(addr.sin_port);
}

TEST(HttpErrorsTest, RefusedConnectionGivesAnError) {
    auto request = Http::Get("http://127.0.0.1:" + std::to_string(UnusedPort()) + "/");
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->result(), HttpResult::ConnectionError);
    // No reply arrived, so there is no status and the code stays 0.
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_FALSE(request->error().empty());
}

TEST(HttpErrorsTest, OtherSchemesAreRefused) {
    auto request = Http::Get("file:///etc/hostname");
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->result(), HttpResult::ConnectionError);
    // The text must stay empty; a client that followed this scheme would return the contents of a
    // local file.
    EXPECT_EQ(request->text(), "");
}

#if defined(NAURO_LOOPBACK_SERVER)
// A self-signed certificate for 127.0.0.1, written as PEM files for the TLS server.
void WriteSelfSignedCertificate(const std::string& certPath, const std::string& keyPath) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // Versions count from zero, so 2 means X.509 version 3.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from a minute ago until an hour from now, so the dates give no reason to refuse the
    // certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    // This points into the certificate, which still owns it: the entry added below changes the
    // subject in place, and the name is not freed separately.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // An issuer equal to the subject makes the certificate self-signed. Signing comes last because
    // the signature covers the fields set before it.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    FILE* c = std::fopen(certPath.c_str(), "w");
    PEM_write_X509(c, cert);
    std::fclose(c);
    FILE* k = std::fopen(keyPath.c_str(), "w");
    // With no cipher given, the key is written unencrypted, so the server can load it without a
    // password.
    PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(k);
    X509_free(cert);
    // The certificate holds its own reference to the key, so both are released here.
    EVP_PKEY_free(key);
}

TEST(HttpTlsTest, UntrustedCertificateIsRefused) {
    const auto dir = std::filesystem::temp_directory_path();
    // The process id keeps test runs that happen at the same time from overwriting each other's
    // files.
    const std::string cert = (dir / ("nauro-http-cert-" + std::to_string(getpid()) + ".pem")).string();
    const std::string key = (dir / ("nauro-http-key-" + std::to_string(getpid()) + ".pem")).string();
    WriteSelfSignedCertificate(cert, key);
    auto server = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
    ASSERT_TRUE(server->is_valid());
    LoopbackServer tls(std::move(server));
    AddEcho(tls.server());
    tls.Start();
    auto request = Http::Get(tls.Url("/echo", "https"));
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_EQ(request->result(), HttpResult::ConnectionError);
    // A refused port would also be a ConnectionError; the word in the message shows that the
    // certificate was the cause.
    EXPECT_NE(request->error().find("certificate"), std::string::npos) << request->error();
    EXPECT_EQ(request->text(), "");
    // Stops the server before its files are deleted. The destructor calls Stop again, which
    // returns at once because the thread is already joined.
    tls.Stop();
    std::filesystem::remove(cert);
    std::filesystem::remove(key);
}
#endif

} // namespace

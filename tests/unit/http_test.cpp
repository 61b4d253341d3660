// http_test.cpp -- the HTTP request: its request text, the body of the answer, and exactly one
// completion on the main thread for every outcome, against a server on 127.0.0.1
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "fixture.h"
#include "loopback_server.h"
#include "platform/asyncevent.h"
#include "platform/http.h"

namespace {

// Records every completion: how many there were, whether each came on the thread that built the
// listener, whether bb_asyncevent__current named the request at the time, and the text and status
// of the last one. Both flags start true and can only fall.
struct Listener : c_IOnHttpRequestComplete {
    int calls = 0;
    bool onMainThread = true;
    bool insideDelivery = true;
    c_HttpRequest* last = nullptr;
    std::string text;
    int status = -1;
    // Set when the Listener is built. The fixture and the `listener = Listener()` resets both run
    // on the test's thread, which is also the thread that makes the delivery calls.
    std::thread::id mainThread = std::this_thread::get_id();

    int p_OnHttpRequestComplete(c_HttpRequest* request) override {
        ++calls;
        onMainThread = onMainThread && std::this_thread::get_id() == mainThread;
        insideDelivery = insideDelivery && bb_asyncevent__current == request;
        last = request;
        // Read inside the callback, before the test drops the request.
        text = request->p_ResponseText().ToUtf8();
        status = request->p_Status();
        return 0;
    }
};

}  // namespace

class HttpTest : public HeadlessTest {
protected:
    Listener listener;

    // Delivers finished requests until the listener has seen `calls` completions (at most 5 s).
    void WaitFor(int calls = 1) {
        // Up to 500 rounds of 10 ms, about 5 s. Completions are delivered only inside
        // bb_asyncevent_UpdateAsyncEvents, on this thread. On timeout it returns without failing,
        // and callers check the count.
        for (int i = 0; i < 500 && listener.calls < calls; ++i) {
            bb_asyncevent_UpdateAsyncEvents();
            if (listener.calls < calls) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Sends one request and waits for its completion; the request is handed back to the framework.
    void Fetch(const std::string& url) {
        // The assert below expects exactly one call in total, so callers reset listener before
        // reusing it.
        c_HttpRequest* r = (new c_HttpRequest())->m_new2(String("GET"), String(url), &listener);
        r->p_Send();
        WaitFor();
        // An ASSERT failure here ends only this helper; the calling test goes on.
        ASSERT_EQ(listener.calls, 1) << url;
        // Dropped only after the listener has copied the text and status.
        plat::DropHttpRequest(r);
    }

    // Serves one fixed answer.
    void Serve(testnet::LoopbackServer& server, const std::string& answer) {
        // The answer is captured by value, and the request text handed to reply is ignored.
        server.reply = [answer](const std::string&) { return answer; };
        server.Start();
    }
};

TEST_F(HttpTest, RequestTextIsTheRequestLineAndTheHostLine) {
    struct Case {
        const char* url;
        const char* text;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/Scores.php?Game=0541&Score=a*!U!*b",
         "GET /Scores.php?Game=0541&Score=a*!U!*b HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n"},
        {"HTTP://example.org", "GET / HTTP/1.0\r\nHost: example.org\r\n\r\n"},
        {"example.org/a/b?c=d", "GET /a/b?c=d HTTP/1.0\r\nHost: example.org\r\n\r\n"},
        {"http://example.org?x=1", "GET /?x=1 HTTP/1.0\r\nHost: example.org\r\n\r\n"},
        {"http://[::1]:81/p", "GET /p HTTP/1.0\r\nHost: [::1]\r\n\r\n"},
        // Nothing taken from the URL can end the request line or add a header.
        {"http://h/a b\r\nX-Evil: 1", "GET /a%20b%0D%0AX-Evil:%201 HTTP/1.0\r\nHost: h\r\n\r\n"},
        {"http://h/caf\xC3\xA9", "GET /caf%C3%A9 HTTP/1.0\r\nHost: h\r\n\r\n"},
    };
    for (const Case& c : cases) {
        c_HttpRequest* r = (new c_HttpRequest())->m_new2(String("GET"), String(c.url), &listener);
        // RequestText is built without sending anything. The cases cover a scheme in any case or
        // missing, '/' supplied before a bare query, and the port left out of Host while IPv6
        // brackets stay. Space, CR, LF and non-ASCII bytes are percent-encoded, so é's two UTF-8
        // bytes become %C3%A9, while ':' is kept as is.
        EXPECT_EQ(r->RequestText(), c.text) << c.url;
        plat::DropHttpRequest(r);
    }
}

TEST_F(HttpTest, BodyIsEverythingAfterTheHeaderLines) {
    struct Case {
        const char* name;
        std::string answer;
        std::string body;
        int status;
    };
    const Case cases[] = {
        {"CR LF headers", "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nOnline{a\r\n\r\nb",
         "Online{a\r\n\r\nb", 200},
        {"bare LF headers", "HTTP/1.1 404 Not Found\nServer: x\n\nmissing", "missing", 404},
        {"UTF-8 decoded", "HTTP/1.0 200 OK\r\n\r\nJos\xC3\xA9", "Jos\xC3\xA9", 200},
        {"headers only", "HTTP/1.0 204 No Content\r\nX: y\r\n", "", 204},
        {"not HTTP", "OnlineScores{Bob{100", "", 0},
        {"closed without a word", "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testnet::LoopbackServer server;
        Serve(server, c.answer);
        // Reset so the call count, which Fetch checks is 1, starts from zero.
        listener = Listener();
        Fetch("http://" + server.Host() + "/Scores.php?Game=0541&Score=x");
        // The body starts after the first blank line, whether CR LF or bare LF, and later blank
        // lines belong to it. No status line gives status 0 and no body; headers with no blank
        // line give the status but an empty body.
        EXPECT_EQ(listener.text, c.body);
        EXPECT_EQ(listener.status, c.status);
        ASSERT_EQ(server.Requests().size(), 1u);
        // The Host line carries no port, although the URL had one.
        EXPECT_EQ(server.Requests()[0], "GET /Scores.php?Game=0541&Score=x HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    }
}

TEST_F(HttpTest, CompletesOnceOnTheMainThreadInsideTheDelivery) {
    testnet::LoopbackServer server;
    Serve(server, "HTTP/1.0 200 OK\r\n\r\nfine");
    c_HttpRequest* r = (new c_HttpRequest())->m_new2(String("GET"), String("http://" + server.Host() + "/"), &listener);
    r->p_Send();
    r->p_Send();   // a second start does nothing
    // The answer arrives in the background but waits for the delivery.
    for (int i = 0; i < 200 && server.Requests().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(listener.calls, 0);
    EXPECT_EQ(r->p_ResponseText().ToUtf8(), "");
    WaitFor();
    // Ten extra deliveries would reveal a second completion if there were one.
    for (int i = 0; i < 10; ++i) bb_asyncevent_UpdateAsyncEvents();
    EXPECT_EQ(listener.calls, 1);
    EXPECT_TRUE(listener.onMainThread);
    EXPECT_TRUE(listener.insideDelivery);
    EXPECT_EQ(listener.last, r);
    EXPECT_EQ(listener.text, "fine");
    EXPECT_EQ(r->p_ResponseText().ToUtf8(), "fine");   // still readable while the caller holds it
    // One connection shows that the second p_Send opened none.
    EXPECT_EQ(server.Connections(), 1);
    plat::DropHttpRequest(r);
}

TEST_F(HttpTest, FailuresCompleteOnceWithNoText) {
    const std::string closed = "127.0.0.1:" + std::to_string(testnet::ClosedPort());
    const std::string urls[] = {
        "http://" + closed + "/Scores.php",   // connection refused
        "https://127.0.0.1/",                 // a scheme that is not spoken
        "http:///path",                       // no host
        "http://127.0.0.1:0/",                // ports out of range or not a number
        "http://127.0.0.1:65536/",
        "http://127.0.0.1:80a/",
        "http://[::1/",                       // unclosed IPv6 literal
    };
    for (const std::string& url : urls) {
        listener = Listener();
        Fetch(url);
        EXPECT_EQ(listener.text, "") << url;
        EXPECT_EQ(listener.status, 0) << url;
        // Further deliveries after the failure must not bring a second completion.
        for (int i = 0; i < 5; ++i) bb_asyncevent_UpdateAsyncEvents();
        EXPECT_EQ(listener.calls, 1) << url;
    }
}

TEST_F(HttpTest, NameLookUpFindsTheServer) {
    testnet::LoopbackServer server;
    Serve(server, "HTTP/1.0 200 OK\r\n\r\nhello");
    Fetch("http://localhost:" + std::to_string(server.Port()) + "/x");
    EXPECT_EQ(listener.text, "hello");
    ASSERT_EQ(server.Requests().size(), 1u);
    // The name as given goes into the Host line, again without the port.
    EXPECT_EQ(server.Requests()[0], "GET /x HTTP/1.0\r\nHost: localhost\r\n\r\n");
}

TEST_F(HttpTest, AResponseMayHoldOneMebibyte) {
    const std::string head = "HTTP/1.0 200 OK\r\n\r\n";
    // The limit counts the whole answer, headers included.
    const size_t limit = c_HttpRequest::kMaxResponseBytes;
    {
        testnet::LoopbackServer server;
        // Head plus body exactly at the limit is accepted; the body is the limit minus the 19
        // bytes of head.
        Serve(server, head + std::string(limit - head.size(), 'a'));
        Fetch("http://" + server.Host() + "/");
        EXPECT_EQ(listener.text.size(), limit - head.size());
        EXPECT_EQ(listener.status, 200);
    }
    // One byte over, or a total four times the limit, fails with no text and status 0.
    for (size_t extra : {size_t(1), limit * 3}) {
        SCOPED_TRACE(extra);
        testnet::LoopbackServer server;
        Serve(server, head + std::string(limit - head.size() + extra, 'a'));
        listener = Listener();
        Fetch("http://" + server.Host() + "/");
        EXPECT_EQ(listener.text, "");
        EXPECT_EQ(listener.status, 0);
    }
}

TEST_F(HttpTest, AnAnnouncedBodyEndsTheAnswerOnAConnectionLeftOpen) {
    struct Case {
        const char* name;
        std::string answer;
        std::string body;
        int status;
        size_t piece;   // sent in pieces of this many bytes, 0 at once
    };
    const std::string tooLong = std::to_string(c_HttpRequest::kMaxResponseBytes);
    // The header name is matched in any case, and blanks around the number are trimmed. Repeats
    // that agree (4 and 004) are accepted, and bytes past the length are dropped. Announcing
    // kMaxResponseBytes of body already passes the limit once the headers are counted, and a
    // number too large to hold fails too.
    const Case cases[] = {
        {"plain", "HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nfine", "fine", 200, 0},
        {"one byte at a time", "HTTP/1.0 200 OK\r\nServer: x\r\nContent-Length: 4\r\n\r\nfine", "fine", 200, 1},
        {"any case, blanks around", "HTTP/1.1 200 OK\r\ncontent-LENGTH: \t4 \r\n\r\nfine", "fine", 200, 0},
        {"bare LF headers", "HTTP/1.0 200 OK\nContent-Length: 4\n\nfine", "fine", 200, 0},
        {"the same length twice", "HTTP/1.0 200 OK\r\nContent-Length: 4\r\nX: y\r\nContent-Length: 004\r\n\r\nfine",
         "fine", 200, 0},
        {"more than announced", "HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nfine-and-more", "fine", 200, 0},
        {"no body", "HTTP/1.0 204 No Content\r\nContent-Length: 0\r\n\r\n", "", 204, 0},
        // An answer announcing more than a response may hold fails at once.
        {"announced too large", "HTTP/1.0 200 OK\r\nContent-Length: " + tooLong + "\r\n\r\nfine", "", 0, 0},
        {"announced past any number", "HTTP/1.0 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\nx", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testnet::LoopbackServer server;
        // keepOpen leaves the connection open after the answer, so only Content-Length can end it;
        // piece splits the answer as it is sent.
        server.keepOpen = true;
        server.piece = c.piece;
        Serve(server, c.answer);
        listener = Listener();
        Fetch("http://" + server.Host() + "/");
        EXPECT_EQ(listener.text, c.body);
        EXPECT_EQ(listener.status, c.status);
        // The request closed its end: the server sees the connection go.
        for (int i = 0; i < 500 && server.Open() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(server.Open(), 0);
    }
}

TEST_F(HttpTest, AnUntrustedLengthIsReadToTheClose) {
    // None of these headers is a usable length: malformed, signed, empty, a list, two that
    // disagree, a different name, or no colon. The body is then read until the server closes, so
    // the text past "fine" is kept.
    const char* headers[] = {
        "",                                                   // none
        "Content-Length: 4x\r\n",      "Content-Length: -4\r\n", "Content-Length: +4\r\n",
        "Content-Length:\r\n",         "Content-Length: 4, 4\r\n",
        "Content-Length: 4\r\nContent-Length: 6\r\n",        // two that disagree
        "X-Content-Length: 4\r\n",     "Content-Length 4\r\n",
    };
    for (const char* h : headers) {
        SCOPED_TRACE(h);
        testnet::LoopbackServer server;
        server.keepOpen = true;
        Serve(server, std::string("HTTP/1.0 200 OK\r\n") + h + "\r\nfine-and-more");
        // Set before the fetch, so the held-open connection closes right after the answer.
        server.Release();   // closes once the answer is out
        listener = Listener();
        Fetch("http://" + server.Host() + "/");
        EXPECT_EQ(listener.text, "fine-and-more");
        EXPECT_EQ(listener.status, 200);
    }
}

TEST_F(HttpTest, AtMostFourRunAtOnceAndAFifthFailsUnsent) {
    testnet::LoopbackServer server;
    // hold makes the server accept requests but answer none until Release.
    server.hold = true;
    Serve(server, "HTTP/1.0 200 OK\r\n\r\nlate");
    const String url("http://" + server.Host() + "/");
    c_HttpRequest* running[plat::kMaxRunningHttpRequests];
    for (c_HttpRequest*& r : running) {
        // True before each of the first kMaxRunningHttpRequests sends.
        EXPECT_TRUE(plat::HttpRequestMayStart());
        r = (new c_HttpRequest())->m_new2(String("GET"), url, &listener);
        r->p_Send();
    }
    EXPECT_FALSE(plat::HttpRequestMayStart());
    c_HttpRequest* fifth = (new c_HttpRequest())->m_new2(String("GET"), url, &listener);
    // The fifth is refused without a connection and completes at once with no text.
    fifth->p_Send();
    WaitFor(1);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(listener.last, fifth);
    EXPECT_EQ(listener.text, "");
    plat::DropHttpRequest(fifth);
    // Still false: the four held requests fill every slot.
    EXPECT_FALSE(plat::HttpRequestMayStart());

    // Released only after all four requests have reached the server, so each one gets the answer.
    for (int i = 0; i < 500 && server.Requests().size() < 4u; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    server.Release();
    WaitFor(5);
    EXPECT_EQ(listener.calls, 5);
    EXPECT_EQ(listener.text, "late");
    EXPECT_TRUE(plat::HttpRequestMayStart());
    // Four connections: the fifth never reached the server.
    EXPECT_EQ(server.Connections(), 4);
    for (c_HttpRequest* r : running) plat::DropHttpRequest(r);
}

TEST_F(HttpTest, ADroppedRequestStillCompletesThenGoes) {
    testnet::LoopbackServer server;
    server.hold = true;
    Serve(server, "HTTP/1.0 200 OK\r\n\r\nlate");
    c_HttpRequest* r = (new c_HttpRequest())->m_new2(String("GET"), String("http://" + server.Host() + "/"), &listener);
    r->p_Send();
    // Dropped while running; it must still call the listener once when its answer arrives.
    plat::DropHttpRequest(r);   // kept alive while it runs
    for (int i = 0; i < 20; ++i) {
        bb_asyncevent_UpdateAsyncEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // About 100 ms of deliveries while the server holds brings nothing yet.
    EXPECT_EQ(listener.calls, 0);
    server.Release();
    WaitFor();
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(listener.text, "late");
}

TEST_F(HttpTest, AResetDetachesRunningRequestsFromTheirListeners) {
    testnet::LoopbackServer server;
    server.hold = true;
    Serve(server, "HTTP/1.0 200 OK\r\n\r\nlate");
    c_HttpRequest* r = (new c_HttpRequest())->m_new2(String("GET"), String("http://" + server.Host() + "/"), &listener);
    r->p_Send();
    for (int i = 0; i < 200 && server.Requests().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Once the server has the request, the reset cuts it off from listener; 250 ms of deliveries
    // after the release bring no call.
    plat::ResetHttpRequests();
    server.Release();
    for (int i = 0; i < 50; ++i) {
        bb_asyncevent_UpdateAsyncEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(listener.calls, 0);
}

TEST_F(HttpTest, ScoreHostComesFromTheEnvironmentWhenSet) {
    // When unset, ScoreHost returns a non-empty default. An empty value counts as unset, and a
    // non-empty value is returned as written. The variable is unset again at the end so later
    // tests see the default.
    unsetenv("ZORB_SCORE_HOST");
    const std::string built = plat::ScoreHost().ToUtf8();   // the build's default
    EXPECT_FALSE(built.empty());
    setenv("ZORB_SCORE_HOST", "", 1);
    EXPECT_EQ(plat::ScoreHost().ToUtf8(), built);
    setenv("ZORB_SCORE_HOST", "127.0.0.1:9", 1);
    EXPECT_EQ(plat::ScoreHost().ToUtf8(), "127.0.0.1:9");
    unsetenv("ZORB_SCORE_HOST");
}

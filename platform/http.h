// http.h -- an HTTP/1.0 client request with completion delivered on the main thread
#pragma once
#include <atomic>
#include <string>
#include <thread>

#include "platform/asyncevent.h"
#include "platform/text.h"

class c_HttpRequest;

namespace plat {
// The caller no longer refers to the request; it is freed once it is also finished and delivered
// (at once when it never started or was delivered already). Null is ignored.
void DropHttpRequest(c_HttpRequest* request);
// Detaches every live request from its listener and drops it: a request still running completes
// into nothing and no longer counts as running. Part of ResetForTests, so that a test's request
// never reaches or holds back a later test.
void ResetHttpRequests();
// At most this many requests run at once, each from p_Send until its completion is delivered:
// every one holds a socket and up to two threads, and a server that never answers keeps them.
constexpr int kMaxRunningHttpRequests = 4;
// Whether a request sent now would run: fewer than kMaxRunningHttpRequests are running. Callers
// that must not lose a request ask before sending it.
bool HttpRequestMayStart();
// The score server's host[:port]: the environment's ZORB_SCORE_HOST when set and not empty, else the
// build's default. Read afresh at every call.
String ScoreHost();
}  // namespace plat

class c_IOnHttpRequestComplete {
public:
    virtual ~c_IOnHttpRequestComplete() = default;
    virtual int p_OnHttpRequestComplete(c_HttpRequest* request) = 0;
};

// One GET (or other body-less) request over plain HTTP/1.0.
//
// Made with `new c_HttpRequest()` and prepared by m_new2; p_Send starts it and returns at once. Name
// look-up, connect and receive run on one worker thread, the send on a second one; the workers only
// touch the request's own socket and buffers. When the answer is in, the server has closed the
// connection or any step has failed, the listener's p_OnHttpRequestComplete is called exactly once,
// on the main thread inside bb_asyncevent_UpdateAsyncEvents. There is no time-out.
//
// The answer is in once the server closes the connection, or earlier once the body that a
// Content-Length header announces has arrived, so that a server keeping the connection open still
// completes the request; the body is then exactly the announced length. A Content-Length that is
// not plain digits, or several that disagree, are not trusted: that answer runs to the close as
// one without. A request sent while kMaxRunningHttpRequests already run fails at once, unsent.
//
// A response may hold at most kMaxResponseBytes (status line, headers and body together); a larger
// one, or one whose Content-Length announces more, counts as a failed transfer. A failed request
// completes with the empty response text and status 0.
//
// The object belongs to the framework: the caller hands it back with plat::DropHttpRequest when it
// no longer refers to it, and it is freed once it has also completed and been delivered (never while
// it runs). Nothing else frees it.
class c_HttpRequest : public c_AsyncEventSource {
public:
    static constexpr size_t kMaxResponseBytes = 1u << 20;   // 1 MiB

    c_HttpRequest();

    // Prepares the request: the URL is parsed into scheme (default "http"), host, port (default 80),
    // path and query; the request text is the method, a blank, "/" with path and query, " HTTP/1.0",
    // then "Host: " and the host, each line ended by CR LF, and an empty line. Nothing is sent yet.
    // Characters of the path and query that may not stand in a request line (controls, blanks and
    // anything beyond ASCII) are sent percent-encoded. An unusable URL (another scheme, no host, a
    // bad port) gives a request that fails when sent.
    c_HttpRequest* m_new2(const String& method, const String& url, c_IOnHttpRequestComplete* listener);
    // Starts the request and returns at once; a second call does nothing.
    int p_Send();
    // The body of the answer (everything after the header lines) decoded as UTF-8; "" when nothing
    // was received or the transfer failed. Valid once the request has been delivered.
    String p_ResponseText();
    // The status code of the answer's status line; 0 until delivered or when the transfer failed.
    int p_Status();

    // The exact bytes that p_Send writes to the socket.
    const std::string& RequestText() const { return request_; }

    void p_UpdateAsyncEvents() override;

private:
    friend void plat::DropHttpRequest(c_HttpRequest* request);
    friend void plat::ResetHttpRequests();

    enum class Stage { kPrepared, kRunning, kDelivering, kDelivered };

    ~c_HttpRequest() override;
    static void Destroy(c_HttpRequest* request);
    void Work();          // look-up, connect, then receive; ends by posting the completion
    void SendAll();       // the second worker: writes the request text
    void Finish(bool ok); // turns what was received into status and body (worker side)

    // Set on the main thread before p_Send and read-only afterwards.
    std::string host_, port_, request_;
    bool valid_ = false;

    // Main thread only.
    c_IOnHttpRequestComplete* listener_ = nullptr;
    Stage stage_ = Stage::kPrepared;
    bool dropped_ = false;
    bool counted_ = false;                // among the running requests, see HttpRequestMayStart
    c_HttpRequest* prevLive_ = nullptr;   // list of live requests, see ResetHttpRequests
    c_HttpRequest* nextLive_ = nullptr;

    // The workers' own, handed to the main thread through the completion queue.
    int fd_ = -1;
    std::thread sender_;
    std::atomic<bool> sendFailed_{false};
    std::string received_;
    String body_;
    int status_ = 0;
};

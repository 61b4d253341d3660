// http.cpp -- HTTP/1.0 client requests over POSIX sockets, completed on the main thread
#include "platform/http.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#ifndef ZORB_SCORE_HOST
#define ZORB_SCORE_HOST "127.0.0.1:8080"
#endif

namespace {

constexpr const char* kDefaultPort = "80";
constexpr size_t kReceiveChunk = 16384;

// Every request not yet freed, so that a reset can detach them all. Main thread only; a plain
// pointer so that the list outlives static destruction while detached workers finish.
c_HttpRequest* g_live = nullptr;
// Requests started and not yet delivered. Main thread only.
int g_running = 0;

// A byte that may stand as it is in a request line or a header value.
bool Visible(unsigned char c) { return c > 0x20 && c < 0x7F; }

bool AllVisible(const std::string& s) {
    for (unsigned char c : s)
        if (!Visible(c)) return false;
    return true;
}

std::string PercentEncoded(const std::string& s) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (unsigned char c : s) {
        if (Visible(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

// A port of 1..65535 written in digits only.
bool ValidPort(const std::string& p) {
    if (p.empty() || p.size() > 5) return false;
    long v = 0;
    for (char c : p) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    return v >= 1 && v <= 65535;
}

struct ParsedUrl {
    bool ok = false;
    std::string host;        // for the look-up
    std::string hostHeader;  // as the Host line gives it (brackets kept around IPv6 literals)
    std::string port;
    std::string target;      // "/" with path and query
};

ParsedUrl ParseUrl(const std::string& url) {
    ParsedUrl u;
    std::string rest = url;
    size_t scheme = rest.find("://");
    if (scheme != std::string::npos && rest.find_first_of("/?") > scheme) {
        if (Lower(rest.substr(0, scheme)) != "http") return u;   // no other scheme is spoken
        rest = rest.substr(scheme + 3);
    }
    size_t end = rest.find_first_of("/?");
    std::string authority = rest.substr(0, end);
    u.target = end == std::string::npos ? "/" : rest.substr(end);
    if (u.target[0] == '?') u.target = "/" + u.target;

    std::string port;
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        if (close == std::string::npos) return u;
        u.host = authority.substr(1, close - 1);
        u.hostHeader = authority.substr(0, close + 1);
        std::string after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after[0] != ':') return u;
            port = after.substr(1);
        }
    } else {
        size_t colon = authority.rfind(':');
        u.host = authority.substr(0, colon);
        if (colon != std::string::npos) port = authority.substr(colon + 1);
        u.hostHeader = u.host;
    }
    u.port = port.empty() ? kDefaultPort : port;
    if (u.host.empty() || !AllVisible(u.hostHeader) || !ValidPort(u.port)) return u;
    u.target = PercentEncoded(u.target);
    u.ok = true;
    return u;
}

constexpr size_t kNone = std::string::npos;

// Where the body begins: after the first empty line (CR LF or a bare LF ending it), searched from
// `from`; kNone while no empty line has arrived.
size_t BodyStart(const std::string& r, size_t from) {
    size_t crlf = r.find("\n\r\n", from);
    size_t lf = r.find("\n\n", from);
    if (crlf != kNone && (lf == kNone || crlf < lf)) return crlf + 3;
    if (lf != kNone) return lf + 2;
    return kNone;
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

// The body length that the header lines (between the status line and `bodyStart`) announce, or
// kNone when none is given or it cannot be trusted: a value that is not plain digits, or several
// values that disagree. A length beyond any answer we take reads as kMaxResponseBytes + 1.
size_t AnnouncedLength(const std::string& r, size_t bodyStart) {
    constexpr size_t kTooLong = c_HttpRequest::kMaxResponseBytes + 1;
    size_t length = kNone;
    for (size_t line = r.find('\n'); line != kNone && line + 1 < bodyStart;) {
        const size_t begin = line + 1;
        line = r.find('\n', begin);   // found: the empty line follows
        size_t end = line;
        if (end > begin && r[end - 1] == '\r') --end;
        const auto at = r.begin();
        const size_t colon = static_cast<size_t>(std::find(at + begin, at + end, ':') - at);
        if (colon == end || Lower(r.substr(begin, colon - begin)) != "content-length") continue;
        size_t from = colon + 1;
        while (from < end && Blank(r[from])) ++from;
        while (end > from && Blank(r[end - 1])) --end;
        if (from == end) return kNone;
        size_t value = 0;
        for (size_t i = from; i < end; ++i) {
            if (r[i] < '0' || r[i] > '9') return kNone;
            value = std::min(value * 10 + static_cast<size_t>(r[i] - '0'), kTooLong);
        }
        if (length != kNone && length != value) return kNone;
        length = value;
    }
    return length;
}

// Follows an answer as it arrives to tell where it ends before the server closes: once the header
// lines are in, a trusted Content-Length fixes the answer's whole size.
class AnswerEnd {
public:
    // Called after each piece; the answer's whole size once known, else kNone.
    size_t Update(const std::string& received) {
        if (bodyStart_ == kNone) {
            // Each search resumes where an empty line may still begin, so the search stays
            // linear however small the pieces.
            bodyStart_ = BodyStart(received, searched_);
            searched_ = received.size() >= 2 ? received.size() - 2 : 0;
            if (bodyStart_ == kNone) return kNone;
            const size_t length = AnnouncedLength(received, bodyStart_);
            if (length != kNone) total_ = bodyStart_ + length;
        }
        return total_;
    }

private:
    size_t searched_ = 0;
    size_t bodyStart_ = kNone;
    size_t total_ = kNone;
};

}  // namespace

c_HttpRequest::c_HttpRequest() {
    nextLive_ = g_live;
    if (g_live) g_live->prevLive_ = this;
    g_live = this;
}

c_HttpRequest::~c_HttpRequest() {
    if (prevLive_)
        prevLive_->nextLive_ = nextLive_;
    else
        g_live = nextLive_;
    if (nextLive_) nextLive_->prevLive_ = prevLive_;
}

void c_HttpRequest::Destroy(c_HttpRequest* request) { delete request; }

c_HttpRequest* c_HttpRequest::m_new2(const String& method, const String& url,
                                     c_IOnHttpRequestComplete* listener) {
    if (stage_ != Stage::kPrepared) return this;
    listener_ = listener;
    std::string verb = method.ToUtf8();
    ParsedUrl u = ParseUrl(url.ToUtf8());
    valid_ = u.ok && !verb.empty() && AllVisible(verb);
    host_ = u.host;
    port_ = u.port;
    request_ = verb + " " + u.target + " HTTP/1.0\r\nHost: " + u.hostHeader + "\r\n\r\n";
    return this;
}

int c_HttpRequest::p_Send() {
    if (stage_ != Stage::kPrepared) return 0;
    stage_ = Stage::kRunning;
    if (valid_ && plat::HttpRequestMayStart()) {
        try {
            std::thread(&c_HttpRequest::Work, this).detach();
            counted_ = true;
            ++g_running;
            return 0;
        } catch (const std::system_error&) {
            // No thread to be had: the request fails like any other step.
        }
    }
    Finish(false);
    plat::PostAsyncEvent(this);
    return 0;
}

String c_HttpRequest::p_ResponseText() { return stage_ >= Stage::kDelivering ? body_ : String(); }

int c_HttpRequest::p_Status() { return stage_ >= Stage::kDelivering ? status_ : 0; }

// First worker. After the completion is posted the main thread may free the request at any moment,
// so posting is the last thing it does.
void c_HttpRequest::Work() {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host_.c_str(), port_.c_str(), &hints, &found) == 0) {
        for (addrinfo* a = found; a && fd_ < 0; a = a->ai_next) {
            int fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
            if (fd < 0) continue;
            if (connect(fd, a->ai_addr, a->ai_addrlen) == 0)
                fd_ = fd;
            else
                close(fd);
        }
        freeaddrinfo(found);
    }
    if (fd_ < 0) {
        Finish(false);
        plat::PostAsyncEvent(this);
        return;
    }

    try {
        sender_ = std::thread(&c_HttpRequest::SendAll, this);
    } catch (const std::system_error&) {
        SendAll();   // no second thread: send from this one before receiving
    }

    bool closed = false, whole = false;
    AnswerEnd end;
    char chunk[kReceiveChunk];
    for (;;) {
        ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
        if (n > 0) {
            received_.append(chunk, static_cast<size_t>(n));
            const size_t total = end.Update(received_);
            if (total != kNone && total > kMaxResponseBytes) break;   // announced too large
            if (total != kNone && received_.size() >= total) {
                received_.resize(total);   // what follows the announced body is not part of it
                whole = true;
                break;
            }
            if (received_.size() > kMaxResponseBytes) break;   // too large
        } else if (n == 0) {
            closed = true;
            break;
        } else if (errno != EINTR) {
            break;
        }
    }
    // Wakes a sender still blocked on a peer that stopped reading, so the join cannot hang.
    shutdown(fd_, SHUT_RDWR);
    if (sender_.joinable()) sender_.join();
    close(fd_);
    fd_ = -1;
    // A whole answer stands even if the shutdown above cut a send still under way.
    Finish(whole || (closed && !sendFailed_.load()));
    plat::PostAsyncEvent(this);
}

void c_HttpRequest::SendAll() {
    size_t at = 0;
    while (at < request_.size()) {
        ssize_t n = send(fd_, request_.data() + at, request_.size() - at, MSG_NOSIGNAL);
        if (n > 0) {
            at += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            sendFailed_ = true;
            return;
        }
    }
}

// The status line must start "HTTP/"; the body begins after the first empty line (CR LF or a bare
// LF ending it); an answer without one has headers only.
void c_HttpRequest::Finish(bool ok) {
    status_ = 0;
    body_ = String();
    if (ok && received_.compare(0, 5, "HTTP/") == 0) {
        size_t lineEnd = received_.find('\n');
        size_t space = received_.find(' ');
        if (space != std::string::npos && space < lineEnd) {
            for (size_t i = space + 1, digits = 0; i < received_.size() && digits < 3; ++i, ++digits) {
                char c = received_[i];
                if (c < '0' || c > '9') break;
                status_ = status_ * 10 + (c - '0');
            }
        }
        const size_t start = BodyStart(received_, 0);
        if (start != kNone)
            body_ = String::FromUtf8(received_.data() + start, received_.size() - start);
    }
    std::string().swap(received_);
}

void c_HttpRequest::p_UpdateAsyncEvents() {
    if (counted_) {
        counted_ = false;
        --g_running;
    }
    stage_ = Stage::kDelivering;
    if (listener_) listener_->p_OnHttpRequestComplete(this);
    stage_ = Stage::kDelivered;
    if (dropped_) Destroy(this);
}

namespace plat {

void DropHttpRequest(c_HttpRequest* request) {
    if (!request) return;
    request->dropped_ = true;
    using Stage = c_HttpRequest::Stage;
    if (request->stage_ == Stage::kPrepared || request->stage_ == Stage::kDelivered)
        c_HttpRequest::Destroy(request);
}

void ResetHttpRequests() {
    for (c_HttpRequest* r = g_live; r;) {
        c_HttpRequest* next = r->nextLive_;
        r->listener_ = nullptr;
        r->counted_ = false;
        DropHttpRequest(r);
        r = next;
    }
    g_running = 0;
}

bool HttpRequestMayStart() { return g_running < kMaxRunningHttpRequests; }

String ScoreHost() {
    const char* env = std::getenv("ZORB_SCORE_HOST");
    return String(env && *env ? env : ZORB_SCORE_HOST);
}

}  // namespace plat

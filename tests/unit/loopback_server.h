// loopback_server.h -- a tiny HTTP server on 127.0.0.1 for the request and score-exchange tests:
// it records each request and answers with whatever the test hands it
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testnet {

// A port on 127.0.0.1 that nothing listens on: bound, then closed at once.
inline int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

// A socket listening on an ephemeral port of 127.0.0.1 with the given backlog; *port gets the port
// (0 when listening failed).
inline int ListenOnLoopback(int backlog, int* port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    *port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(fd, backlog) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        *port = ntohs(a.sin_port);
    return fd;
}

// A server that never says a word: it listens on an ephemeral port of 127.0.0.1 and never accepts,
// so connections complete in the kernel's backlog and wait for an answer for good. Closing it (or
// its end) resets them, which ends every request still waiting.
class SilentServer {
public:
    SilentServer() { fd_ = ListenOnLoopback(64, &port_); }
    ~SilentServer() { Close(); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    void Close() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Listens on an ephemeral port of 127.0.0.1 only. Each connection is served on its own thread: the
// request is read up to its empty line, recorded, and answered with reply(request) (nothing when
// that is empty); then the connection closes. While `hold` is set, answers wait for Release().
// With `keepOpen` the connection stays open after the answer until the client closes it or
// Release() is called; with `piece` > 0 the answer goes out in sends of that many bytes.
// Every wait polls in short steps and gives up at the deadline, so no thread outlives the test.
class LoopbackServer {
public:
    std::function<std::string(const std::string& request)> reply;
    bool hold = false;
    bool keepOpen = false;
    size_t piece = 0;

    LoopbackServer() { listen_ = ListenOnLoopback(16, &port_); }

    ~LoopbackServer() {
        stop_ = true;
        if (acceptor_.joinable()) acceptor_.join();
        for (auto& t : workers_) t.join();
        close(listen_);
    }

    void Start() { acceptor_ = std::thread([this] { AcceptLoop(); }); }
    void Release() { released_ = true; }

    int Port() const { return port_; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
    int Connections() const { return connections_; }
    int Open() const { return open_; }   // connections accepted and not yet closed
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> hold(lock_);
        return requests_;
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr int kStepMs = 10;
    static constexpr auto kLifetime = std::chrono::seconds(20);
    static constexpr size_t kMaxRequest = 1 << 16;

    bool Expired() const { return stop_ || Clock::now() > deadline_; }

    void AcceptLoop() {
        while (!Expired()) {
            pollfd p{listen_, POLLIN, 0};
            if (poll(&p, 1, kStepMs) <= 0) continue;
            int fd = accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            ++connections_;
            ++open_;
            workers_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    void Serve(int fd) {
        std::string request;
        char buf[4096];
        while (!Expired() && request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequest) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, kStepMs) <= 0) continue;
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        {
            std::lock_guard<std::mutex> hold(lock_);
            requests_.push_back(request);
        }
        while (hold && !released_ && !Expired()) std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
        std::string out = reply ? reply(request) : std::string();
        if (piece > 0) {
            int one = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        }
        size_t at = 0;
        while (at < out.size() && !Expired()) {
            pollfd p{fd, POLLOUT, 0};
            if (poll(&p, 1, kStepMs) <= 0) continue;
            const size_t size = piece > 0 ? std::min(piece, out.size() - at) : out.size() - at;
            ssize_t n = send(fd, out.data() + at, size, MSG_NOSIGNAL);
            if (n <= 0) break;   // the client stopped reading and closed
            at += static_cast<size_t>(n);
        }
        // Held open until the client closes its end (a read gives 0 or fails) or the test releases it.
        while (keepOpen && !released_ && !Expired()) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, kStepMs) <= 0) continue;
            if (recv(fd, buf, sizeof buf, 0) <= 0) break;
        }
        close(fd);
        --open_;
    }

    int listen_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    std::vector<std::thread> workers_;   // touched by the acceptor only, joined after it ends
    std::mutex lock_;
    std::vector<std::string> requests_;
    std::atomic<int> connections_{0};
    std::atomic<int> open_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> released_{false};
    const Clock::time_point deadline_ = Clock::now() + kLifetime;
};

}  // namespace testnet

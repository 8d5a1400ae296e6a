/*
 * Serves clients one after another on a background thread, sending each the raw response that the
 * test's handler picks. The constructor listens before it starts the thread, so a client can
 * connect as soon as the object exists. For each client the thread reads up to the blank line,
 * records the target under m_mutex and then calls the handler. The handler thus runs on the server
 * thread, and whatever it captures by reference must outlive the server. Waits look at m_stop
 * every 20 ms, which lets the destructor end them.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 for the client tests: it records each request
// line and answers from a handler, then closes the connection (so the body needs no
// Content-Length). A handler can also stream without end or never answer.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace qv2::test {

class LoopbackHttpServer {
public:
    enum class Mode { Answer, Endless, Silent };
    struct Reply {
        Mode mode = Mode::Answer;
        std::string bytes;  // the whole response, status line and headers included
    };
    // Gets the request target ("/~cddb/cddb.cgi?cmd=...").
    using Handler = std::function<Reply(const std::string& target)>;

    // A 200 response whose body is the given bytes, ended by closing the connection.
    static Reply Body(std::string body) {
        return {Mode::Answer, "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + std::move(body)};
    }

    explicit LoopbackHttpServer(Handler handler) : m_handler(std::move(handler)) {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_listener < 0) throw std::runtime_error("socket");
        const int yes = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which getsockname reads back below, so servers
        // in parallel tests do not collide.
        address.sin_port = 0;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 8) != 0) {
            ::close(m_listener);
            throw std::runtime_error("bind/listen");
        }
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Started last: a constructor that throws earlier leaves no running thread behind, and
        // Serve finds the listener ready.
        m_thread = std::thread([this] { Serve(); });
    }

    ~LoopbackHttpServer() {
        // Stop, join, then close: the thread still polls the listener until it is joined.
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return m_port; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(m_port); }
    std::vector<std::string> Targets() const {
        // Returns a copy made under the lock, so a test can ask repeatedly while the server thread
        // appends.
        std::lock_guard lock(m_mutex);
        return m_targets;
    }

    // A port on which nothing listens.
    static int ClosedPort() {
        // Binding to port 0 yields a free number. The socket is closed without ever listening, so
        // a connect to that port is refused.
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(s);
        return ntohs(address.sin_port);
    }

private:
    // False means only that the server is stopping. A hang-up also counts as readable, and the
    // recv that follows then returns 0 or an error.
    bool WaitReadable(int fd) const {
        while (!m_stop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }

    void Serve() {
        while (WaitReadable(m_listener)) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0) continue;
            Handle(client);
            ::close(client);
        }
    }

    void Handle(int client) {
        std::string request;
        char buffer[4096];
        // The request may arrive in pieces and the blank line may straddle two of them, so the
        // whole text is searched each time.
        while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(client)) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        const std::string line = request.substr(0, request.find("\r\n"));
        const std::size_t first = line.find(' ');
        const std::size_t last = line.rfind(' ');
        // For "GET /x HTTP/1.1" the spaces are at 3 and 6, which gives the two characters from 4,
        // "/x". With fewer than two spaces the whole line is kept.
        const std::string target = first != last ? line.substr(first + 1, last - first - 1) : line;
        {
            // The lock ends with this block, so Targets() is not held up while a reply streams or
            // stays silent. Recording before replying lets a test see that a request is pending.
            std::lock_guard lock(m_mutex);
            m_targets.push_back(target);
        }
        const Reply reply = m_handler(target);
        switch (reply.mode) {
            case Mode::Answer: SendAll(client, reply.bytes); break;
            case Mode::Endless: {
                if (!SendAll(client, reply.bytes)) break;
                const std::string chunk(64 * 1024, 'x');
                // Ends when the client hangs up, which makes the send fail, or when the server
                // stops.
                while (!m_stop && SendAll(client, chunk)) {
                }
                break;
            }
            case Mode::Silent:
                // Holds the connection open without a byte until the client gives up.
                while (WaitReadable(client)) {
                    if (::recv(client, buffer, sizeof buffer, 0) <= 0) break;
                }
                break;
        }
    }

    static bool SendAll(int fd, const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            // Without MSG_NOSIGNAL, writing to a client that has hung up would raise SIGPIPE and
            // end the test process. A send may also take only part of the bytes, hence the loop.
            const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    Handler m_handler;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_targets;
};

}  // namespace qv2::test

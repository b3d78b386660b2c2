/*
 * A background thread accepts and serves connections one at a time: it waits on the listening
 * socket, reads and parses a request, stores it, replies and closes before it accepts the next.
 * The test's thread meets it only in shared members: an atomic status, an atomic stop flag and the
 * request list under a mutex. A request is stored before its reply is sent, so a client that has
 * the reply can already find the request in Requests() and Count().
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace servicestest
{
// A tiny HTTP/1.1 server on 127.0.0.1 (an ephemeral port) for delivery tests: it reads one
// request per connection, remembers it, answers with the status set at the time and closes.
class LoopbackHttpServer
{
  public:
    struct Request
    {
        std::string method, path, body;
        std::map<std::string, std::string> headers; // names lower-cased
    };

    LoopbackHttpServer()
    {
        mListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        ::setsockopt(mListen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose a free port; getsockname below reads back which one it
        // chose.
        addr.sin_port = 0;
        if (::bind(mListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(mListen, 8) != 0)
            return;
        socklen_t len = sizeof addr;
        ::getsockname(mListen, reinterpret_cast<sockaddr*>(&addr), &len);
        mPort = ntohs(addr.sin_port);
        // Started last, once the socket listens and the port is known. After a failed bind or
        // listen no thread exists, which is why the destructor tests joinable().
        mThread = std::thread([this] { Serve(); });
    }
    ~LoopbackHttpServer()
    {
        // Set before the join, as both polling loops end on this flag. The socket is closed only
        // after the join, so the thread never polls a closed descriptor.
        mStop = true;
        if (mThread.joinable())
            mThread.join();
        ::close(mListen);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return mPort; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(mPort) + "/collect"; }
    void SetStatus(int status) { mStatus = status; }
    std::vector<Request> Requests()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mRequests;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mRequests.size();
    }

  private:
    void Serve()
    {
        while (!mStop)
        {
            pollfd p{mListen, POLLIN, 0};
            // The 20 ms timeout bounds how long a stop request goes unnoticed while no client
            // connects.
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const int fd = ::accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            Handle(fd);
            ::close(fd);
        }
    }

    void Handle(int fd)
    {
        std::string data;
        // `need` is the full request size, known once the blank line has arrived: with headerEnd
        // 60 and Content-Length 5 it is 60 + 4 + 5 = 69.
        size_t headerEnd = std::string::npos, need = 0;
        // Bounded: a request that does not arrive within ~2 s of polls is dropped.
        for (int tries = 0; tries < 100 && !mStop; ++tries)
        {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            char buf[4096];
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            data.append(buf, static_cast<size_t>(n));
            // Searches all the data so far, so a terminator split between two reads is still
            // found.
            if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos)
                need = headerEnd + 4 + ContentLength(data.substr(0, headerEnd));
            if (headerEnd != std::string::npos && data.size() >= need)
                break;
        }
        // An incomplete request is neither recorded nor answered; Serve just closes the
        // connection.
        if (headerEnd == std::string::npos || data.size() < need)
            return;
        Request r = Parse(data.substr(0, headerEnd));
        r.body = data.substr(headerEnd + 4, need - headerEnd - 4);
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mRequests.push_back(r);
        }
        // Read once, so the number and the reason text agree even if SetStatus runs meanwhile.
        const int status = mStatus;
        const std::string reply = "HTTP/1.1 " + std::to_string(status) + (status < 300 ? " OK" : " Error") +
                                  "\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
        ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
    }

    static std::string Lower(std::string s)
    {
        for (auto& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    static size_t ContentLength(const std::string& head)
    {
        const auto r = Parse(head);
        const auto it = r.headers.find("content-length");
        return it == r.headers.end() ? 0 : std::stoul(it->second);
    }
    static Request Parse(const std::string& head)
    {
        Request r;
        size_t pos = head.find("\r\n");
        const std::string first = head.substr(0, pos);
        // For "POST /collect HTTP/1.1" the spaces are at 4 and 13, so the path is the 8 characters
        // from 5.
        const size_t sp1 = first.find(' '), sp2 = first.find(' ', sp1 + 1);
        r.method = first.substr(0, sp1);
        r.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
        while (pos != std::string::npos)
        {
            const size_t start = pos + 2;
            // Advanced before the colon test, so skipping a line cannot stall the loop. The last
            // header has no line end here, which gives npos and ends it.
            pos = head.find("\r\n", start);
            const std::string line =
                head.substr(start, pos == std::string::npos ? std::string::npos : pos - start);
            const size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            size_t v = colon + 1;
            while (v < line.size() && line[v] == ' ')
                ++v;
            // A repeated header name keeps its last value.
            r.headers[Lower(line.substr(0, colon))] = line.substr(v);
        }
        return r;
    }

    int mListen = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::atomic<int> mStatus{200};
    std::mutex mMutex;
    std::vector<Request> mRequests;
    std::thread mThread;
};
} // namespace servicestest

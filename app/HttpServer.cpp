// The connection layer of the HTTP host; see HttpServer.h.
#include "app/HttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

namespace vantrel::http {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Waits until the socket is ready for the events: 1 ready (or closed by the peer,
// which a read then tells), 0 when the time is up, -1 on an error.
int WaitFor(int fd, short events, milliseconds timeout) {
  const auto until = Clock::now() + timeout;
  while (true) {
    const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now()).count();
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, static_cast<int>(std::clamp<long long>(left, 0, INT_MAX)));
    if (n < 0 && errno == EINTR) continue;
    return n < 0 ? -1 : (n == 0 ? 0 : 1);
  }
}

void Address(const sockaddr_storage& addr, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (addr.ss_family == AF_INET) {
    const auto& a = reinterpret_cast<const sockaddr_in&>(addr);
    inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
    port = ntohs(a.sin_port);
  } else if (addr.ss_family == AF_INET6) {
    const auto& a = reinterpret_cast<const sockaddr_in6&>(addr);
    inet_ntop(AF_INET6, &a.sin6_addr, text, sizeof text);
    port = ntohs(a.sin6_port);
  }
  ip = text;
}

// One connection's byte stream. The read buffer lives as long as the connection:
// bytes of a next request that arrived with the current one stay for it. Each
// request gets a byte budget and a deadline; a read beyond either fails, and the
// connection cannot be used further.
class TConnectionStream final : public httplib::Stream {
 public:
  // listening: the server's socket, invalid once the server stops.
  TConnectionStream(int fd, const TConnectionLimits& limits, const std::atomic<socket_t>& listening)
      : Fd_(fd), Limits_(limits), Listening_(listening), Buffer_(16 * 1024) {}

  // Waits for the next request to begin: true when its first bytes are buffered
  // or arrive within the idle time.
  bool AwaitRequest() { return Begin_ < End_ || AwaitBytes(Limits_.IdleTimeout); }

  void BeginRequest() {
    Deadline_ = Clock::now() + Limits_.RequestDeadline;
    Budget_ = Limits_.RequestBytes;
  }

  // A read or write failed, ran out of budget or time: the connection is done.
  bool Broken() const { return Broken_; }

  bool is_readable() const override { return Begin_ < End_ || AwaitBytes(ReadWait()); }
  bool is_writable() const override { return WaitFor(Fd_, POLLOUT, Limits_.WriteTimeout) > 0; }

  ssize_t read(char* ptr, size_t size) override {
    if (Budget_ == 0) return Fail();
    size = std::min(size, Budget_);
    if (Begin_ == End_) {
      if (!AwaitBytes(ReadWait())) return Fail();
      ssize_t n = 0;
      do {
        n = ::recv(Fd_, Buffer_.data(), Buffer_.size(), 0);
      } while (n < 0 && errno == EINTR);
      if (n <= 0) {
        Broken_ = true;
        return n;
      }
      Begin_ = 0;
      End_ = static_cast<size_t>(n);
    }
    const size_t take = std::min(size, End_ - Begin_);
    std::memcpy(ptr, Buffer_.data() + Begin_, take);
    Begin_ += take;
    Budget_ -= take;
    return static_cast<ssize_t>(take);
  }

  ssize_t write(const char* ptr, size_t size) override {
    size_t done = 0;
    while (done < size) {
      if (WaitFor(Fd_, POLLOUT, Limits_.WriteTimeout) <= 0) return Fail();
      const ssize_t n = ::send(Fd_, ptr + done, size - done, MSG_NOSIGNAL);
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
        return Fail();
      }
      done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(size);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getpeername(Fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) Address(addr, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(Fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) Address(addr, ip, port);
  }
  socket_t socket() const override { return Fd_; }

 private:
  // Waits for bytes to read, in short steps so that a stopping server does not
  // wait for its clients: false when the time is up, on an error or on the stop.
  bool AwaitBytes(milliseconds timeout) const {
    const auto until = Clock::now() + timeout;
    while (Listening_ != INVALID_SOCKET) {
      const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now());
      if (left.count() <= 0) return false;
      const int ready = WaitFor(Fd_, POLLIN, std::min(left, milliseconds(100)));
      if (ready != 0) return ready > 0;
    }
    return false;
  }

  milliseconds ReadWait() const {
    const auto left = std::chrono::duration_cast<milliseconds>(Deadline_ - Clock::now());
    return std::clamp(left, milliseconds(0), Limits_.ReadTimeout);
  }
  ssize_t Fail() {
    Broken_ = true;
    return -1;
  }

  const int Fd_;
  const TConnectionLimits& Limits_;
  const std::atomic<socket_t>& Listening_;
  std::vector<char> Buffer_;
  size_t Begin_ = 0;
  size_t End_ = 0;
  size_t Budget_ = 0;
  Clock::time_point Deadline_{};
  bool Broken_ = false;
};

// Ends a connection whose client may still be sending (a refused body): the
// answer is followed by the end of our side, and what arrives meanwhile is read
// and dropped for a short while. Closed at once, the system would answer the
// unread bytes with a reset, and the client could lose the answer before reading it.
void LingeringClose(int fd) {
  ::shutdown(fd, SHUT_WR);
  const auto until = Clock::now() + milliseconds(2000);
  std::vector<char> sink(64 * 1024);
  size_t dropped = 0;
  while (dropped < 16 * 1024 * 1024) {
    const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now());
    if (left.count() <= 0 || WaitFor(fd, POLLIN, left) <= 0) return;
    const ssize_t n = ::recv(fd, sink.data(), sink.size(), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    dropped += static_cast<size_t>(n);
  }
}

// Whether the request carries a body, announced by its length or its encoding.
bool HasBody(const httplib::Request& req) {
  if (req.has_header("Transfer-Encoding")) return true;
  return req.has_header("Content-Length") && req.get_header_value("Content-Length") != "0";
}

}  // namespace

// ---------------------------------------------------------------------------
// The pool

TConnectionPool::TConnectionPool(std::size_t maxWorkers) : MaxWorkers_(std::max<std::size_t>(maxWorkers, 1)) {}

TConnectionPool::~TConnectionPool() { shutdown(); }

void TConnectionPool::enqueue(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(Mutex_);
  Jobs_.push_back(std::move(fn));
  if (Idle_ < Jobs_.size() && Workers_.size() < MaxWorkers_)
    Workers_.emplace_back([this] { Work(); });
  else
    Ready_.notify_one();
}

void TConnectionPool::shutdown() {
  {
    std::lock_guard<std::mutex> lock(Mutex_);
    Stopping_ = true;
  }
  Ready_.notify_all();
  for (std::thread& worker : Workers_)
    if (worker.joinable()) worker.join();
}

void TConnectionPool::Work() {
  std::unique_lock<std::mutex> lock(Mutex_);
  while (true) {
    ++Idle_;
    Ready_.wait(lock, [this] { return Stopping_ || !Jobs_.empty(); });
    --Idle_;
    if (Jobs_.empty()) return;
    std::function<void()> job = std::move(Jobs_.front());
    Jobs_.pop_front();
    lock.unlock();
    try {
      job();
    } catch (...) {
      // A connection's failure ends that connection only.
    }
    lock.lock();
  }
}

// ---------------------------------------------------------------------------
// The server

THttpServer::THttpServer(TConnectionLimits limits) : Limits_(limits) {
  set_keep_alive_max_count(Limits_.RequestsPerConnection);
  set_keep_alive_timeout(std::max<time_t>(1, static_cast<time_t>(Limits_.IdleTimeout.count() / 1000)));
  set_read_timeout(Limits_.ReadTimeout);
  set_write_timeout(Limits_.WriteTimeout);
  set_tcp_nodelay(true);
  // Address reuse only: a port another process listens on stays taken (the
  // library's default would share it, splitting requests between two hosts).
  set_socket_options([this](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // Programs that templates start must not hold the port.
    ::fcntl(sock, F_SETFD, FD_CLOEXEC);
    ListeningSocket_ = sock;
  });
  const std::size_t workers = Limits_.Workers;
  // The server takes ownership of the queue it is handed and deletes it.
  new_task_queue = [workers] { return std::make_unique<TConnectionPool>(workers).release(); };
}

std::string BindFailureReason(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0)
    return std::string("the address cannot be resolved: ") + ::gai_strerror(rc);
  std::string reason = "the reason is unknown (the address could be bound a moment later)";
  for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
    const int sock = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (sock < 0) {
      reason = std::strerror(errno);
      continue;
    }
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    const int bound = ::bind(sock, a->ai_addr, a->ai_addrlen);
    const int error = errno;
    ::close(sock);
    if (bound == 0) continue;
    reason = std::strerror(error);
    if (error == EADDRINUSE)
      reason += " (another program listens on this port: choose another with --port, or --port 0 for a free one)";
    else if (error == EACCES)
      reason += " (ports below 1024 need the right to bind them: choose a port of 1024 or above)";
    else if (error == EADDRNOTAVAIL)
      reason += " (no network interface of this machine has this address)";
    break;
  }
  ::freeaddrinfo(found);
  return reason;
}

int THttpServer::BindToAnyPort(const std::string& host) {
  const int port = bind_to_any_port(host);
  if (port <= 0 || !WidenBacklog()) return 0;
  return port;
}

bool THttpServer::BindToPort(const std::string& host, int port) {
  return bind_to_port(host, port) && WidenBacklog();
}

// The library listens with a short queue; listening again on the bound socket
// sets the length this host wants.
bool THttpServer::WidenBacklog() {
  return ListeningSocket_ >= 0 && ::listen(ListeningSocket_, Limits_.ListenBacklog) == 0;
}

bool THttpServer::process_and_close_socket(socket_t sock) {
  // Programs that templates start must not inherit the connection.
  ::fcntl(sock, F_SETFD, FD_CLOEXEC);
  // Answers are written in parts (head, then body): without this the second part
  // waits for the peer's delayed acknowledgement of the first.
  int yes = 1;
  setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  bool ok = true;
  bool unread = false;  // the client may still be sending what no one will read
  {
    TConnectionStream stream(sock, Limits_, svr_sock_);
    for (std::size_t served = 0; served < Limits_.RequestsPerConnection; ++served) {
      if (!stream.AwaitRequest()) break;
      stream.BeginRequest();
      bool closeAfter = false;
      bool clientClosed = false;
      const bool last = served + 1 == Limits_.RequestsPerConnection;
      ok = process_request(stream, last, clientClosed, [&closeAfter](httplib::Request& req) {
        // A body that no handler reads (a refused request, a GET that carries one)
        // would be taken for the next request: the connection ends after the answer,
        // and the answer says so.
        if (HasBody(req)) {
          closeAfter = true;
          req.headers.erase("Connection");
          req.headers.emplace("Connection", "close");
        }
      });
      if (!ok || clientClosed || closeAfter || stream.Broken()) {
        unread = closeAfter || stream.Broken();
        break;
      }
    }
  }
  if (unread) LingeringClose(sock);
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return ok;
}

}  // namespace vantrel::http

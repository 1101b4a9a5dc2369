// The connection layer of the HTTP host: the HTTP library parses requests and
// writes answers; this layer owns the connections. Each connection keeps one read
// buffer for its whole life, so requests a client sends back to back (pipelined)
// are answered in order; every request must arrive within a time and a byte
// budget; idle connections are closed after a while; answers go out without
// waiting for the peer's acknowledgement (no Nagle delay); and connections are
// served by a pool that grows with them, so idle connections never keep a request
// waiting.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace vantrel::http {

struct TConnectionLimits {
  // How long a kept-alive connection may wait for its next request.
  std::chrono::milliseconds IdleTimeout{5000};
  // How long one wait for bytes of a request, or for room to write, may last.
  std::chrono::milliseconds ReadTimeout{5000};
  std::chrono::milliseconds WriteTimeout{5000};
  // A request (line, headers and body) must arrive completely within this time.
  std::chrono::milliseconds RequestDeadline{10000};
  // Bytes a request may take on the wire: headers, body and chunk framing.
  std::size_t RequestBytes = 160 * 1024;
  // Requests served on one connection before it is closed.
  std::size_t RequestsPerConnection = 100;
  // Connections served at once; more wait for a free worker.
  std::size_t Workers = 128;
  // The length of the queue of connections the system accepts for us.
  int ListenBacklog = 128;
};

// Workers for connections: one thread a connection, started when no worker is
// free, up to a limit; beyond it connections wait in order.
class TConnectionPool final : public httplib::TaskQueue {
 public:
  explicit TConnectionPool(std::size_t maxWorkers);
  ~TConnectionPool() override;
  TConnectionPool(const TConnectionPool&) = delete;
  TConnectionPool& operator=(const TConnectionPool&) = delete;

  void enqueue(std::function<void()> fn) override;
  // Runs what is queued, then ends every worker.
  void shutdown() override;

 private:
  void Work();

  const std::size_t MaxWorkers_;
  std::mutex Mutex_;
  std::condition_variable Ready_;
  std::deque<std::function<void()>> Jobs_;
  std::vector<std::thread> Workers_;
  std::size_t Idle_ = 0;
  bool Stopping_ = false;
};

// Why an address cannot be listened on: the system's reason for binding it, with
// what to do about the common ones ("Address already in use (another program
// listens on this port; ...)"). Binds a probe socket the way the server does.
std::string BindFailureReason(const std::string& host, int port);

// The HTTP library's server with this layer's connection handling.
class THttpServer final : public httplib::Server {
 public:
  explicit THttpServer(TConnectionLimits limits = {});

  // Binds as the library does, then widens the listen backlog. 0 when the port
  // is taken or the address cannot be bound.
  int BindToAnyPort(const std::string& host);
  bool BindToPort(const std::string& host, int port);

  const TConnectionLimits& Limits() const { return Limits_; }

 private:
  bool process_and_close_socket(socket_t sock) override;
  bool WidenBacklog();

  const TConnectionLimits Limits_;
  int ListeningSocket_ = -1;
};

}  // namespace vantrel::http

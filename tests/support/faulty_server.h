#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "base/ordered_map.h"
#include "host/system/clock.h"

namespace Testing {

/// An HTTP server on loopback that misbehaves to a script. Unscripted, it serves its files properly, with HEAD and
/// ranges. It runs on threads of its own and closes each connection after one answer.
class FaultyServer {
 public:
  struct Fault {
    enum Kind {
      None,
      Reset,         ///< Resets the connection after `number` bytes of the body.
      EarlyClose,    ///< Closes it after `number` bytes.
      Stall,         ///< Falls silent after `number` bytes, until Release.
      Silence,       ///< Sends not even the headers, until Release.
      ErrorPage,     ///< Answers with the status `number` and a page.
      NoLength,      ///< Leaves out "Content-Length".
      FlippedByte,   ///< Inverts the body's byte at `number`.
      IgnoreRange,   ///< Sends the whole file with status 200.
      Redirect,      ///< Answers 302 with `location`.
      Endless,       ///< Leaves out "Content-Length" and follows the body with bytes until the client leaves.
      EndlessError,  ///< The same, with the status `number` and a page.
      Drip,          ///< Sends the body `number` bytes at a time, one piece each two seconds of the host's clock
                     ///< from the request's arrival, until the client leaves.
    };
    Kind kind = None;
    size_t number = 0;
    std::string location;
  };

  struct Request {
    std::string method;
    std::string path;  ///< Decoded, without the query.
    std::string query;
    Tessaroc::TextMap headers;  ///< Names in lower case.
    std::string body;

    /// Empty without it.
    std::string Header(std::string_view lowerCaseName) const;
  };

  struct Reply {
    int status = 200;
    std::string body;
    Tessaroc::TextMap headers;
  };

  /// With a `root`, the files of that folder are served too.
  explicit FaultyServer(std::string root = {});
  FaultyServer(const FaultyServer&) = delete;
  FaultyServer& operator=(const FaultyServer&) = delete;
  ~FaultyServer();

  /// Ends the connections and their threads now, as the destructor does. A server that drips reads the host's clock,
  /// so it stops before the application that owns the clock goes.
  void Stop();

  /// Every path begins with a slash.
  std::string Url(std::string_view path = {}) const;
  void Put(const std::string& path, std::string content);

  /// Answers a path by a function, which runs on the connection's thread.
  void Handle(const std::string& path, std::function<Reply(const Request&)> handler);

  /// The next requests for `path` meet these faults, one each. HEAD requests have a script of their own.
  void Script(const std::string& path, std::vector<Fault> faults);
  void ScriptHead(const std::string& path, std::vector<Fault> faults);

  /// Lets the answers that are stalled or silent now go on.
  void Release();

  /// In the order of arrival; all of them for an empty `path`.
  std::vector<Request> Requests(std::string_view path = {}) const;

  /// The most bytes that one endless body sent. It stops at kEndlessLimit, so that a client that reads on cannot
  /// fill the disk.
  uint64_t MostEndlessBytes() const { return m_mostEndless; }
  static constexpr uint64_t kEndlessLimit = uint64_t{256} << 20;

 private:
  void Accept();
  void Serve(int connection);
  Reply Answer(const Request& request, const Fault& fault) const;
  bool AwaitRelease(int connection, int releases) const;
  void SendEndlessly(int connection, uint64_t sent);
  void Drip(int connection, std::string_view body, size_t piece, Host::Clock::Duration arrived) const;

  std::string m_root;
  int m_listener;
  std::atomic<int> m_releases = 0;
  std::atomic<uint64_t> m_mostEndless = 0;
  std::stop_source m_stopping;

  mutable std::mutex m_mutex;
  std::map<std::string, std::string> m_files;
  std::map<std::string, std::function<Reply(const Request&)>> m_handlers;
  std::map<std::pair<std::string, bool>, std::deque<Fault>> m_scripts;
  std::vector<Request> m_requests;
  std::vector<int> m_connections;
  std::thread m_acceptor;
};

}  // namespace Testing

#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace Tessaroc::AppUpdaterLib::Runtime {

/// Which of its two file servers a run asks first. The CDN, as a rule; but once the CDN has been given up on for
/// want of time, by FetchLimit, the rest of the run asks the object storage first, since a server that drips would
/// otherwise cost every manifest and file its minute. A missing file or a failed check is no fault of the server's and
/// changes nothing. Any thread.
class FileServerChoice {
 public:
  static FileServerChoice& Instance();

  /// For a new run.
  void Clear();

  /// Notes that the server of `url` has been given up on, for the rest of the run.
  void GiveUp(std::string_view url, std::string cause);

  /// True when the server of `cdnUrl` has been given up on and that of `ossUrl`, another one, has not. The first
  /// time, it logs a warning that names the CDN and the cause.
  bool AsksObjectStorageFirst(std::string_view cdnUrl, std::string_view ossUrl);

  /// The scheme, host and port of `url`: what tells one server from another.
  static std::string_view OriginOf(std::string_view url);

 private:
  struct GivenUp {
    std::string cause;
    bool warned = false;
  };

  std::mutex m_mutex;                                     ///< Guards m_givenUp.
  std::map<std::string, GivenUp, std::less<>> m_givenUp;  ///< By origin.
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tessaroc {

struct QevError {
  static constexpr int64_t kRequestFailed = 1207;
  static constexpr int64_t kEmptyAnswer = 1208;
  static constexpr int64_t kNotSignedIn = 2700;
  static constexpr int64_t kNotInitialised = 2701;
  static constexpr int64_t kRequestNotStarted = 4001;
  static constexpr int64_t kUnreadable = 9999;

  static QevError E(int64_t errorCode, std::string extra = {}) { return {errorCode, std::move(extra)}; }

  /// A text that cannot be read is logged, and gives kUnreadable.
  static QevError FromMessage(std::string_view message);
  std::string ToJsonString() const;

  int64_t GetErrorCode() const { return ErrorCode; }
  const std::string& GetExtra() const { return extra; }
  bool operator==(const QevError&) const = default;

  int64_t ErrorCode = 0;
  std::string extra;
};

/// An error as a callback gets it: the SDK does not always send one.
using QevFailure = std::optional<QevError>;

}  // namespace Tessaroc

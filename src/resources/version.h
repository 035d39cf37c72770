#pragma once

#include <boost/describe/enum.hpp>
#include <string>
#include <string_view>

namespace Tessaroc::AppUpdaterLib::Runtime {

/// Major.Minor.Patch, each of up to four digits. Major and Minor are the application's; Patch is the resource revision.
class Version {
 public:
  /// What `a.CompareTo(b)` says about a. Ordered: above Equal, a is newer.
  enum class VersionCompareResult {
    UnKnow = -1,
    LowerForMajor,
    LowerForMinor,
    LowerForPatch,
    Equal,
    HigherForPatch,
    HigherForMinor,
    HigherForMajor,
  };

  /// The accepted form, each of its dots standing for a literal dot.
  static constexpr std::string_view PATTERN = "^([0-9]{0,4}.){2}[0-9]{0,4}$";

  Version() = default;
  explicit Version(std::string_view versionStr) { Prase(versionStr); }

  /// Throws InvalidVersionStringException, and then changes nothing.
  void Prase(std::string_view versionStr);

  /// Whether Prase would accept `text` as one of the three parts. An empty one passes.
  static bool IsPart(std::string_view text);

  // A version is valid when its three parts are numbers. On one that is not, these throw
  // InvalidVersionNumGetOperationException naming the part.
  int MajorNum() const;
  int MinorNum() const;
  int PatchNum() const;

  VersionCompareResult CompareTo(const Version& other) const;

  // On a version that is not valid, these throw InvalidOperationForVersionException naming the operation.
  void IncrementOneForPatch();
  Version Clone() const;
  std::string GetVersionString() const;
  std::string ToString() const { return "Version : " + GetVersionString(); }

  std::string Major;
  std::string Minor;
  std::string Patch = "1";
};

/// `version` with another Patch.
std::string WithRevision(std::string_view version, std::string revision);

}  // namespace Tessaroc::AppUpdaterLib::Runtime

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

  /// Major and Minor empty, Patch "1".
  Version() = default;
  explicit Version(std::string_view versionStr) { Prase(versionStr); }

  /// Throws InvalidVersionStringException, and then changes nothing. A part may be empty.
  void Prase(std::string_view versionStr);

  /// Whether Prase would accept `text` as one of the three parts. An empty one passes.
  static bool IsPart(std::string_view text);

  // A part that is empty or no number throws FormatError, and one beyond an int OverflowError.
  int MajorNum() const;
  int MinorNum() const;
  int PatchNum() const;

  /// Throws as the numbers do.
  VersionCompareResult CompareTo(const Version& other) const;

  /// Throws as PatchNum does.
  void IncrementOneForPatch();
  Version Clone() const { return *this; }
  /// The three parts as they stand, empty ones too.
  std::string GetVersionString() const { return Major + "." + Minor + "." + Patch; }
  std::string ToString() const { return "Version : " + GetVersionString(); }

  std::string Major;
  std::string Minor;
  std::string Patch = "1";
};

/// `version` with another Patch, for storing: unless all three parts of the result are numbers, it throws
/// InvalidOperationForVersionException and gives nothing.
std::string WithRevision(std::string_view version, std::string revision);

}  // namespace Tessaroc::AppUpdaterLib::Runtime

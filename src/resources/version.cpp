#include "resources/version.h"

#include <optional>

#include "base/text.h"
#include "resources/version_exceptions.h"

namespace Tessaroc::AppUpdaterLib::Runtime {
namespace {

std::optional<int> NumberOf(const std::string& part) {
  if (part.empty() || part.find_first_not_of("0123456789") != part.npos) return std::nullopt;
  return ParseNumber<int>(part);
}

int NumberOf(const std::string& part, const char* propertyName) {
  if (const auto number = NumberOf(part)) return *number;
  throw Exceptions::InvalidVersionNumGetOperationException(propertyName);
}

void CheckValid(const Version& version, const char* opMethod) {
  if (!NumberOf(version.Major) || !NumberOf(version.Minor) || !NumberOf(version.Patch)) {
    throw Exceptions::InvalidOperationForVersionException(opMethod);
  }
}

}  // namespace

bool Version::IsPart(std::string_view text) {
  return text.size() <= 4 && text.find_first_not_of("0123456789") == text.npos;
}

void Version::Prase(std::string_view versionStr) {
  if (versionStr.empty()) throw Exceptions::InvalidVersionStringException();
  const auto parts = Split(versionStr, '.');
  if (parts.size() != 3 || !std::ranges::all_of(parts, &IsPart)) {
    throw Exceptions::InvalidVersionStringException(versionStr);
  }
  Major = parts[0];
  Minor = parts[1];
  Patch = parts[2];
}

int Version::MajorNum() const { return NumberOf(Major, "Major"); }
int Version::MinorNum() const { return NumberOf(Minor, "Minor"); }
int Version::PatchNum() const { return NumberOf(Patch, "Patch"); }

void Version::IncrementOneForPatch() {
  CheckValid(*this, "IncrementOneForPatch");
  Patch = std::to_string(PatchNum() + 1);
}

Version Version::Clone() const {
  CheckValid(*this, "Clone");
  return *this;
}

std::string Version::GetVersionString() const {
  CheckValid(*this, "GetVersionString");
  return Major + "." + Minor + "." + Patch;
}

Version::VersionCompareResult Version::CompareTo(const Version& other) const {
  using enum VersionCompareResult;
  if (MajorNum() != other.MajorNum()) return MajorNum() > other.MajorNum() ? HigherForMajor : LowerForMajor;
  if (MinorNum() != other.MinorNum()) return MinorNum() > other.MinorNum() ? HigherForMinor : LowerForMinor;
  if (PatchNum() != other.PatchNum()) return PatchNum() > other.PatchNum() ? HigherForPatch : LowerForPatch;
  return Equal;
}

std::string WithRevision(std::string_view version, std::string revision) {
  Version changed(version);
  changed.Patch = std::move(revision);
  return changed.GetVersionString();
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime

/*
 * Reads, compares and changes versions of three parts. The parts are kept as text, and Prase lets
 * them be empty; they become numbers when a comparison or an increment asks for them, so a version
 * that was parsed without complaint can still throw there. WithRevision is stricter and refuses
 * empty parts in its result.
 */
#include "resources/version.h"

#include "base/text.h"
#include "resources/version_exceptions.h"

namespace Tessaroc::AppUpdaterLib::Runtime {
namespace {

// Differs from IsPart at both ends: "" passes there but not here, and "12345" passes here but not
// there.
bool IsDigits(std::string_view part) { return !part.empty() && part.find_first_not_of("0123456789") == part.npos; }

int NumberOf(const std::string& part, const char* propertyName) {
  if (!IsDigits(part)) throw FormatError(Format("the version's {0} \"{1}\" is no number", propertyName, part));
  // With digits alone let through above, a failure to parse can only mean a number beyond an int:
  // "-1" is a FormatError, "99999999999" an OverflowError.
  if (const auto number = ParseNumber<int>(part)) return *number;
  throw OverflowError(Format("the version's {0} {1} is too large", propertyName, part));
}

}  // namespace

bool Version::IsPart(std::string_view text) {
  return text.size() <= 4 && text.find_first_not_of("0123456789") == text.npos;
}

void Version::Prase(std::string_view versionStr) {
  if (versionStr.empty()) throw Exceptions::InvalidVersionStringException();
  const auto parts = Split(versionStr, '.');
  // "1.2" fails for its two parts and "1.2.x" for its last, while "1..3" passes with an empty
  // Minor. The fields are assigned after the checks, so a failure leaves the old version whole.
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

// Counted in 64 bits, since a patch set by hand may be the largest int.
void Version::IncrementOneForPatch() { Patch = std::to_string(int64_t{PatchNum()} + 1); }

Version::VersionCompareResult Version::CompareTo(const Version& other) const {
  using enum VersionCompareResult;
  // Compared as numbers, so "10" is above "9" and "01" equals "1". The first part that differs
  // decides and the later ones are not read: 2.0 against 1.0 answers HigherForMajor even if a
  // Patch is no number.
  if (MajorNum() != other.MajorNum()) return MajorNum() > other.MajorNum() ? HigherForMajor : LowerForMajor;
  if (MinorNum() != other.MinorNum()) return MinorNum() > other.MinorNum() ? HigherForMinor : LowerForMinor;
  if (PatchNum() != other.PatchNum()) return PatchNum() > other.PatchNum() ? HigherForPatch : LowerForPatch;
  return Equal;
}

std::string WithRevision(std::string_view version, std::string revision) {
  Version changed(version);
  changed.Patch = std::move(revision);
  // A stored version that is not three numbers of at most four digits would fail every later start.
  const auto stored = [](const std::string& part) { return IsDigits(part) && Version::IsPart(part); };
  // "1.2.3" with revision "45" gives "1.2.45". "1..3" gets through the constructor but is refused
  // here for its empty Minor, as is a revision of five digits.
  if (!stored(changed.Major) || !stored(changed.Minor) || !stored(changed.Patch)) {
    throw Exceptions::InvalidOperationForVersionException("WithRevision");
  }
  return changed.GetVersionString();
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime

#pragma once

#include "base/format.h"

namespace Tessaroc::AppUpdaterLib::Runtime::Exceptions {

namespace Detail {

// The three errors of a version. The updater and the bundle manager each declare them as types of their own, by
// deriving from these with their own type as `Self`, so that a caller can catch either library's apart.

template <class Self>
class InvalidOperationForVersion : public Error {
 public:
  explicit InvalidOperationForVersion(std::string_view opMethod)
      : Error(Format("Invalid method call ! method name : {0}!", opMethod)) {}
};

template <class Self>
class InvalidVersionNumGetOperation : public Error {
 public:
  explicit InvalidVersionNumGetOperation(std::string_view propertyName)
      : Error(Format("Get versoin property failure , property name : {0}!", propertyName)) {}
};

template <class Self>
class InvalidVersionString : public Error {
 public:
  InvalidVersionString() : Error("Invalid version null number !") {}
  explicit InvalidVersionString(std::string_view versionStsr)
      : Error(Format("Invalid version number : {0} !", versionStsr)) {}
};

}  // namespace Detail

class InvalidOperationForVersionException final
    : public Detail::InvalidOperationForVersion<InvalidOperationForVersionException> {
 public:
  using InvalidOperationForVersion::InvalidOperationForVersion;
};

/// Nothing throws it: every Version is valid.
class InvalidVersionNumGetOperationException final
    : public Detail::InvalidVersionNumGetOperation<InvalidVersionNumGetOperationException> {
 public:
  using InvalidVersionNumGetOperation::InvalidVersionNumGetOperation;
};

class InvalidVersionStringException final : public Detail::InvalidVersionString<InvalidVersionStringException> {
 public:
  using InvalidVersionString::InvalidVersionString;
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime::Exceptions

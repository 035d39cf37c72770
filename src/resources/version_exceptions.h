#pragma once

#include "base/format.h"

namespace Tessaroc::AppUpdaterLib::Runtime::Exceptions {

class InvalidOperationForVersionException : public Error {
 public:
  explicit InvalidOperationForVersionException(std::string_view opMethod)
      : Error(Format("Invalid method call ! method name : {0}!", opMethod)) {}
};

class InvalidVersionNumGetOperationException : public Error {
 public:
  explicit InvalidVersionNumGetOperationException(std::string_view propertyName)
      : Error(Format("Get versoin property failure , property name : {0}!", propertyName)) {}
};

class InvalidVersionStringException : public Error {
 public:
  InvalidVersionStringException() : Error("Invalid version null number !") {}
  explicit InvalidVersionStringException(std::string_view versionStsr)
      : Error(Format("Invalid version number : {0} !", versionStsr)) {}
};

}  // namespace Tessaroc::AppUpdaterLib::Runtime::Exceptions

#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Tessaroc {

/// The root of our exceptions. They report misuse and broken input; ordinary failures are results, events or log lines.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ArgumentError : public Error {
 public:
  /// `paramName` names the argument at fault, where there is one; the message stays as it is given.
  explicit ArgumentError(const std::string& message, std::string paramName = {})
      : Error(message), m_paramName(std::move(paramName)) {}

  const std::string& ParamName() const { return m_paramName; }

 private:
  std::string m_paramName;
};

class ArgumentNullError : public ArgumentError {
 public:
  explicit ArgumentNullError(std::string_view parameter = {});
};

class ArgumentOutOfRangeError : public ArgumentError {
 public:
  using ArgumentError::ArgumentError;
};

class NullReferenceError : public Error {
 public:
  using Error::Error;
};

class InvalidOperationError : public Error {
 public:
  using Error::Error;
};

class DisposedError : public InvalidOperationError {
 public:
  explicit DisposedError(std::string_view object);
};

class InvalidCastError : public Error {
 public:
  using Error::Error;
};

class KeyNotFoundError : public Error {
 public:
  using Error::Error;
};

/// Text or data that does not have the expected form.
class FormatError : public Error {
 public:
  using Error::Error;
};

/// Code built against other headers, or by another compiler, than the program that would run it.
class IncompatibleModuleError : public FormatError {
 public:
  using FormatError::FormatError;
};

class IoError : public Error {
 public:
  using Error::Error;
};

class FileNotFoundError : public IoError {
 public:
  using IoError::IoError;
};

class EndOfStreamError : public IoError {
 public:
  using IoError::IoError;
};

class OverflowError : public Error {
 public:
  using Error::Error;
};

/// No type is registered under a name.
class TypeLoadError : public Error {
 public:
  using Error::Error;
};

/// The exception's type and message, as in "IoError: cannot open save.dat".
std::string ErrorText(const std::exception& error);

}  // namespace Tessaroc

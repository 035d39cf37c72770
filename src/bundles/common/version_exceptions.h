#pragma once

#include "resources/version_exceptions.h"

/// The bundle manager's own version errors: the updater's texts, in types apart from the updater's. Nothing throws
/// them; they are offered to the game.
namespace Tessaroc::AppBuilder::Runtime::Exceptions {

namespace Detail = AppUpdaterLib::Runtime::Exceptions::Detail;

class InvalidOperationForVersionException final
    : public Detail::InvalidOperationForVersion<InvalidOperationForVersionException> {
 public:
  using InvalidOperationForVersion::InvalidOperationForVersion;
};

class InvalidVersionNumGetOperationException final
    : public Detail::InvalidVersionNumGetOperation<InvalidVersionNumGetOperationException> {
 public:
  using InvalidVersionNumGetOperation::InvalidVersionNumGetOperation;
};

class InvalidVersionStringException final : public Detail::InvalidVersionString<InvalidVersionStringException> {
 public:
  using InvalidVersionString::InvalidVersionString;
};

}  // namespace Tessaroc::AppBuilder::Runtime::Exceptions

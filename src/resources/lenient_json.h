#pragma once

#include "base/data_node.h"

// For records whose every member is optional. `object` itself must be an object.
namespace Tessaroc::AppUpdaterLib::Runtime {

/// Also nothing for a null.
inline std::optional<DataNode> MemberIfSet(const DataNode& object, std::string_view name) {
  std::optional<DataNode> member = object.Find(name);
  return member && member->IsNull() ? std::nullopt : member;
}

/// Also empty for a member that is no text.
inline std::string TextOrEmpty(const DataNode& object, std::string_view name) {
  const std::optional<DataNode> member = object.Find(name);
  return member && member->IsText() ? member->Text() : "";
}

inline bool FlagOrFalse(const DataNode& object, std::string_view name) {
  const std::optional<DataNode> member = MemberIfSet(object, name);
  return member && member->Bool();
}

}  // namespace Tessaroc::AppUpdaterLib::Runtime

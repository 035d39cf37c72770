#pragma once

#include <string>
#include <typeinfo>

namespace Tessaroc {

/// The dotted name by which files and log lines know a type: "Framework.Utils.SequencePool".
std::string FullTypeName(const std::type_info& type);

/// The name without namespaces and enclosing classes: "SequencePool".
std::string SimpleTypeName(const std::type_info& type);

}  // namespace Tessaroc

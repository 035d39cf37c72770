/*
 * Turns demangled C++ names into dotted ones without anonymous namespaces.
 */
#include "base/type_name.h"

#include <boost/core/demangle.hpp>

#include "base/text.h"

namespace Tessaroc {

std::string FullTypeName(const std::type_info& type) {
  return ReplaceAll(ReplaceAll(boost::core::demangle(type.name()), "(anonymous namespace)::", ""), "::", ".");
}

std::string SimpleTypeName(const std::type_info& type) {
  const std::string name = FullTypeName(type);
  // Searching back from the first '<' passes over dots in template arguments: "A.B<C.D>" gives
  // "B<C.D>".
  const size_t dot = name.rfind('.', name.find('<'));
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

}  // namespace Tessaroc

#include "base/errors.h"

#include "base/type_name.h"

namespace Tessaroc {

ArgumentNullError::ArgumentNullError(std::string_view parameter)
    : ArgumentError(
          parameter.empty() ? "A required value is absent." : "A required value is absent: " + std::string(parameter),
          std::string(parameter)) {}

DisposedError::DisposedError(std::string_view object)
    : InvalidOperationError(std::string(object) + " was used after its disposal.") {}

std::string ErrorText(const std::exception& error) { return SimpleTypeName(typeid(error)) + ": " + error.what(); }

}  // namespace Tessaroc

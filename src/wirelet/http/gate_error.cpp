#include "wirelet/http/gate_error.h"

#include "base/data_node.h"

namespace WireletHelper {

std::optional<std::string_view> GateHttpErrorBody::JsonOf(ByteView body) {
  const std::string_view text = Tessaroc::AsText(body);
  return text.starts_with(GateErrorPrefix) ? std::optional(text.substr(GateErrorPrefix.size())) : std::nullopt;
}

GateHttpErrorBody GateHttpErrorBody::Parse(std::string_view json) {
  const auto object = Tessaroc::DataNode::Parse(json, "the gate's refusal");
  const auto text = [&](std::string_view name) { return Tessaroc::TextOrEmpty(object, name); };
  return {text("Err"),      text("version"),   text("maintenance_url_pattern"), text("url_package"), text("url_store"),
          text("url_desc"), text("title_desc")};
}

}  // namespace WireletHelper

#pragma once

#include <optional>

#include "wirelet/codec/protocol_types.h"

namespace WireletHelper {

/// A gate's refusal over HTTP: a body of the prefix and then a JSON object. A member that is no text stays empty.
struct GateHttpErrorBody {
  static constexpr std::string_view GateErrorPrefix = "x-gate-error&";

  /// What follows the prefix; nothing for any other body.
  static std::optional<std::string_view> JsonOf(ByteView body);
  /// Throws FormatError.
  static GateHttpErrorBody Parse(std::string_view json);

  std::string Err;
  std::string version;
  std::string maintenance_url_pattern;
  std::string url_package;
  std::string url_store;
  std::string url_desc;
  std::string title_desc;
};

/// The protocol clients read only its first two members.
using GateErrorInfomation = GateHttpErrorBody;

}  // namespace WireletHelper

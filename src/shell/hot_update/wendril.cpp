#include "shell/hot_update/wendril.h"

#include "base/data_node.h"
#include "base/utf8.h"
#include "core/helpers/morva_web_request_utils.h"
#include "host/system/console.h"

namespace Framework::Resource::HotUpdate {
namespace {

using Tessaroc::DataNode;

std::optional<DataNode> Member(const std::optional<DataNode>& object, std::string_view name) {
  return object ? Tessaroc::MemberIfSet(*object, name) : std::nullopt;
}

std::string TextOf(const std::optional<DataNode>& object, std::string_view name) {
  const std::optional<DataNode> member = Member(object, name);
  return member ? member->Text() : "";
}

std::vector<DataNode> ItemsOf(const DataNode& object, std::string_view name) {
  const std::optional<DataNode> member = Member(object, name);
  return member ? member->Items() : std::vector<DataNode>();
}

Wendril::Server ReadServer(const DataNode& node) {
  const std::optional<DataNode> maintenance = Member(node, "maintenance");
  const std::optional<DataNode> open = Member(maintenance, "open");
  Wendril::Server server{
      .name = TextOf(node, "name"),
      .maintenance = {open && open->Bool(), TextOf(maintenance, "url"), TextOf(maintenance, "notice_url")},
      .url = TextOf(node, "url"),
      .version_min = TextOf(node, "version_min"),
      .version_max = TextOf(node, "version_max"),
  };
  for (const DataNode& address : ItemsOf(node, "fallback")) server.fallback.push_back(address.Text());
  return server;
}

}  // namespace

Host::Routine Wendril::NewFromUrl(std::string url, Callback callback) {
  Host::Http::Request request = Utils::MorvaWebRequestUtils::GetMorvaWebRequestNoSafe(std::move(url));
  request.timeout = std::chrono::seconds(15);
  Host::Http::Transfer transfer(std::move(request));
  co_await Host::Finished(&transfer);
  std::string error = transfer.Result().error;
  std::optional<Wendril> record;
  if (error.empty()) {
    const std::string text = Tessaroc::Utf8::Repair(Tessaroc::AsText(transfer.Result().body));
    Host::Console::Log("WendRil str: " + text);
    try {
      record = CreateFromJson(text);
    } catch (const Tessaroc::FormatError& malformed) {
      error = malformed.what();
    }
  }
  callback(std::move(record), std::move(error));
}

Wendril Wendril::CreateFromJson(std::string_view json) {
  const DataNode root = DataNode::Parse(json, "the remote configuration");
  const std::optional<DataNode> detail = Member(root, "res_detail");
  Wendril record{
      .wendril_id = TextOf(root, "wendril_id"),
      .res_detail = {TextOf(detail, "res_version"), TextOf(detail, "inject_res_version")},
      .url_store = TextOf(root, "url_store"),
  };
  for (const DataNode& server : ItemsOf(root, "servers")) record.servers.push_back(ReadServer(server));
  return record;
}

void Wendril::CheckKeys(std::string_view json) {
  constexpr std::string_view kUnknown = "there is no such key";
  const DataNode root = DataNode::Parse(json, "the remote configuration");
  root.RefuseOtherMembers({"wendril_id", "res_detail", "url_store", "servers"}, kUnknown);
  if (const auto detail = Member(root, "res_detail")) {
    detail->RefuseOtherMembers({"res_version", "inject_res_version"}, kUnknown);
  }
  for (const DataNode& server : ItemsOf(root, "servers")) {
    server.RefuseOtherMembers({"name", "maintenance", "url", "version_min", "version_max", "fallback"}, kUnknown);
    if (const auto maintenance = Member(server, "maintenance")) {
      maintenance->RefuseOtherMembers({"open", "url", "notice_url"}, kUnknown);
    }
  }
}

const std::string& Wendril::GetRemoteResVersion(std::string_view injectEnv) const {
  if (injectEnv.empty()) return res_detail.res_version;
  Host::Console::Log("[hotupdate] use inject res version " + res_detail.inject_res_version);
  return res_detail.inject_res_version;
}

}  // namespace Framework::Resource::HotUpdate

#include "sdk/qevid/qev_qevid.h"

namespace Tessaroc::Qevid {

namespace {

void Dispatch(QevQevid::IDelegate& to, const Message& message) {
  const std::string name = message.Name();
  if (name == "TessarocUIClose") return to.TessarocUIClose(static_cast<QevIdCloseType>(message.Int("type")));
  if (name == "TessarocUIShow") return to.TessarocUIShow(FindErrorOf(message));
  if (name == "TessarocQevidInfo") return to.TessarocQevidInfo(QevQevidUser::FromMessage(message.Text("user_info")));
  if (name == "TessarocQevidSwitch")
    return to.TessarocQevidSwitch(QevQevidUser::FromMessage(message.Text("user_info")));
  if (name == "TessarocQevidLogout") return to.TessarocQevidLogout(message.Text("vrnid"));
  if (name == "TessarocQevidInited") return to.TessarocQevidInited();
  if (name == "TessarocQevidUnreadCountRefreshed") {
    to.TessarocQevidUnreadCountRefreshed(message.Int("notice_unread_count"), message.Int("vipchat_unread_count"));
  }
}

}  // namespace

QevQevidUser QevQevidUser::FromMessage(std::string_view json) {
  const Message user(json);
  const auto text = [&](std::string_view key) { return user.Has(key) ? user[key].ToString() : ""; };
  return {text("qevid"),     text("nick_name"),     text("email"),
          text("avatar_id"), text("background_id"), user.Has("is_vip") && user.Bool("is_vip")};
}

void QevQevid::SetDelegate(const Host::Ref<IDelegate>& callback) {
  Call("setDelegate", ListenerAdapter("QevQevidAndroid", callback, &Dispatch));
}

std::optional<QevQevidUser> QevQevid::GetQevidUserData() const {
  const auto json = Call<std::string>("getQevidUserData");
  return json.empty() ? std::nullopt : std::optional(QevQevidUser::FromMessage(json));
}

}  // namespace Tessaroc::Qevid

#pragma once

#include "base/global.h"
#include "sdk/bridge/java_module.h"

namespace Tessaroc::Qevid {

enum class QevIdCloseType { CLOSEALL, BACKTOENTER };

struct QevQevidUser {
  /// Throws FormatError.
  static QevQevidUser FromMessage(std::string_view json);

  std::string Uid;
  std::string NickName;
  std::string Email;
  std::string AvatarId;
  std::string BackGroundId;
  bool IsVip = false;
};

/// The user centre of the maker's account id. The controller does not use it.
class QevQevid final : JavaModule {
 public:
  class IDelegate {
   public:
    virtual ~IDelegate() = default;

    virtual void TessarocUIClose(QevIdCloseType type) = 0;
    virtual void TessarocUIShow(const QevFailure& error) = 0;
    virtual void TessarocQevidInfo(const QevQevidUser& user) = 0;
    virtual void TessarocQevidSwitch(const QevQevidUser& user) = 0;
    virtual void TessarocQevidLogout(const std::string& vrnid) = 0;
    virtual void TessarocQevidUnreadCountRefreshed(int noticeunreadCount, int vipchatunreadcount) = 0;
    virtual void TessarocQevidInited() = 0;
  };

  static QevQevid& Instance() { return Global<QevQevid>(); }
  QevQevid() : JavaModule("com.tessaroc.sdk.morva3d.QevQevidWrapper") {}

  void SetDelegate(const Host::Ref<IDelegate>& callback);
  bool IsLogin() const { return Call<bool>("isLogin"); }
  void ShowUserCenter() const { Call("showUserCenter"); }

  /// Nothing while no user is signed in.
  std::optional<QevQevidUser> GetQevidUserData() const;
};

}  // namespace Tessaroc::Qevid

#include "sdk/removal/remove_account.h"

#include "base/json.h"

namespace Tessaroc::Android {

namespace {

constexpr int kUnknownStatus = -99;

std::vector<QevAccountType> ReadTypes(const Message& message) {
  std::vector<QevAccountType> types;
  const Value texts = ParseJson(message.FindText("typeList").value_or("[]"));
  for (const Value& text : texts.Get<ValueList>()) {
    types.push_back(text.IsNone() ? QevAccountType::VrnAccountTypeUnknown
                                  : QevAccountTypeUtils::FromString(text.Get<std::string>()));
  }
  return types;
}

void Dispatch(IRemoveAccountDelegate& to, const Message& message) {
  const QevFailure error = FindErrorOf(message);
  const int status = static_cast<int>(message.NumberOr("accountRemoveStatus", kUnknownStatus));
  const auto general = NamedOr(message.NumberOr("accountRemoveGeneralStatus", kUnknownStatus),
                               QevAccountRemoveGeneralStatus::QevAccountUnkown);
  const std::optional<std::string> vrnid = message.FindText("vrnid");

  const std::string name = message.Name();
  if (name == "OnRequestAccountRemovalStatusCallback")
    return to.OnRequestAccountRemovalStatusCallback(vrnid, general, status, error);
  if (name == "OnRevokeAccountRemovalCallback") return to.OnRevokeAccountRemovalCallback(vrnid, general, status, error);
  if (name == "OnRemoveAccountCallback") return to.OnRemoveAccountCallback(vrnid, general, status, error);
  if (name == "OnRequestValidSocialListCallback") return to.OnRequestValidSocialListCallback(ReadTypes(message), error);
  if (name == "OnVerifyUserIdentityCallback") {
    std::optional<QevGlobalRemovalAccountInfo> info;
    if (const auto json = message.FindText("removalAccountInfo")) info.emplace(*json);
    to.OnVerifyUserIdentityCallback(info, error);
  }
}

}  // namespace

void QevRemoveAccountAndroid::SetRemoveAccountDelegate(const Host::Ref<IRemoveAccountDelegate>& callback) {
  if (callback) {
    Call("setRemoveAccountDelegate", ListenerAdapter("QevRemoveAccountAndroid", callback, &Dispatch, Messages::Secret));
  } else {
    Call("setRemoveAccountDelegate");
  }
}

void QevRemoveAccountAndroid::RequestValidSocialList(const std::vector<QevAccountType>& typeList) {
  ValueList numbers;
  for (const QevAccountType type : typeList) numbers.push_back(static_cast<int>(type));
  Call("requestAvailableSocialList", ToJson(numbers));
}

}  // namespace Tessaroc::Android

#pragma once

#include <boost/describe/enum.hpp>

namespace WireletHelper::Session {

/// Sizes that game code may read. Only the receive buffer's has an effect.
namespace Const {
inline constexpr int Max_Package_Size = 65536;
inline constexpr int Head_Size = 4;
inline constexpr int Recv_Buffer_Size = 65540;
inline constexpr int Stream_Max_Length = 131080;
inline constexpr int Max_OptionMsg_Capacity = 16;
inline constexpr int Max_Msg_Capacity = 128;
inline constexpr int Msg_Handler_Capacity = 1024;
inline constexpr int Msg_Unique_Handler_Capacity = 32;
}  // namespace Const

enum class SessionState { NotConnect, Connecting, Connected };

/// We closed; the peer closed; something failed.
BOOST_DEFINE_ENUM_CLASS(SessionCloseReason, Active, Passive, Exception)

/// Messenger ids. Each carries the session's id as a uint64_t, and Disconnect also the SessionCloseReason.
namespace SessionEventDef {
inline constexpr int ConnectSuccess = 1001;
inline constexpr int ConnectFailed = 1002;
inline constexpr int Disconnect = 1003;
}  // namespace SessionEventDef

}  // namespace WireletHelper::Session

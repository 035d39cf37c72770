#pragma once

#include <random>

#include "netutils/cmds.pb.h"
#include "wirelet/codec/wirelet_util.h"

namespace Bench {

/// 1 KiB that compresses about as well as a list of game records.
inline netutils::CmdCheckup SampleMessage() {
  std::minstd_rand random;
  std::string text;
  while (text.size() < 1024) text += Tessaroc::Format("item {0} count {1};", random() % 10000, random() % 100);
  netutils::CmdCheckup message;
  message.set_custommeasurements(text.substr(0, 1024));
  return message;
}

/// The packet that our clients make of it.
inline Tessaroc::Bytes SamplePacket() {
  return WireletHelper::WireletUtil::Instance().GetSendBytesFromProto(SampleMessage()).value();
}

}  // namespace Bench

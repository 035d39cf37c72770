#pragma once

#include <boost/describe/enum.hpp>
#include <string>

#include "base/delegate.h"

/// What the machine tells about itself, and does for the application.
namespace Host::Platform {

BOOST_DEFINE_ENUM_CLASS(Reachability, None, Carrier, LocalNetwork)

/// LocalNetwork until it is set. Any thread.
Reachability NetworkReachability();
void SetNetworkReachability(Reachability reachability);

/// The user's culture, such as "pt-BR", from the locale variables of the environment; "en-US" without one.
std::string Culture();
void SetCulture(std::string culture);

/// The culture's language, by the number that stored settings and the game know it by; 0 for any other language.
int LanguageNumber();

/// 32 hexadecimal digits, drawn at first use and kept in the preferences.
std::string DeviceId();

std::string DeviceModel();
int ProcessorCount();
int MemoryMegabytes();
std::string OperatingSystem();

/// Hands the memory that has been freed back to the system. The allocator keeps freed memory for the thread that had
/// it, so a large document read on one worker and freed would otherwise still count when the next worker reads the
/// next one. Any thread; a few milliseconds.
void ReleaseFreedMemory();

/// Empty and 0 where the system does not tell.
std::string ProcessorType();
int ProcessorMegahertz();

/// Shows an http or https address in the user's browser, or hands a store's "market:" address to the desktop. Any other
/// is refused with an error entry.
void OpenAddress(const std::string& address);

/// Takes the place of the desktop.
void SetAddressOpener(Tessaroc::Delegate<void(const std::string&)> opener);

}  // namespace Host::Platform

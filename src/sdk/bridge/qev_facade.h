#pragma once

#include <concepts>

#include "base/global.h"
#include "host/system/object.h"
#include "sdk/bridge/sdk_log.h"

namespace Tessaroc {

/// The base of a facade whose `SetDelegate` returns the facade. It holds the platform's wrapper instead of deriving
/// from it, since an override cannot change what the wrapper's `SetDelegate` returns; the facade forwards its own
/// operations to `Wrapper()`. Main thread only, like the facades.
template <class Facade, class Platform>
class QevFacade {
 public:
  static Facade& Instance() { return Global<Facade>(); }

  Platform& Wrapper() { return m_wrapper; }
  const Platform& Wrapper() const { return m_wrapper; }

 protected:
  /// A null delegate logs `nullError` and changes nothing; any other is handed to `adopt`. Returns the facade.
  template <class Delegate>
  Facade& AdoptDelegate(const Host::Ref<Delegate>& sdkDelegate, std::string_view nullError, std::invocable auto adopt) {
    if (sdkDelegate) {
      adopt();
    } else {
      SdkLog::Error(nullError);
    }
    return static_cast<Facade&>(*this);
  }

 private:
  Platform m_wrapper;
};

}  // namespace Tessaroc

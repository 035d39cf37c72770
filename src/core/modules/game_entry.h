#pragma once

namespace Tessaroc::Framework {

/// The downloaded game as the launcher sees it. The launcher makes it by its registered type name.
class IGameEntry {
 public:
  virtual ~IGameEntry() = default;

  virtual void StartGame() = 0;
  virtual void Update() = 0;
  virtual void LateUpdate() = 0;
  virtual void FixedUpdate() = 0;
  virtual void QuitGame() = 0;
  virtual void OnApplicationFocus(bool focus) = 0;
  virtual void OnApplicationPause(bool pause) = 0;
};

}  // namespace Tessaroc::Framework

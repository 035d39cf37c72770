#pragma once

#include <string>
#include <vector>

#include "base/event.h"
#include "host/ui/graphics.h"
#include "host/ui/ui_dispatcher.h"

// A control draws nothing itself: it is hit through the graphics on and below its object.
namespace Host {

class Button final : public Component, public UiHandler {
 public:
  Tessaroc::Event<void()> onClick;

 private:
  bool Handles(UiEvent::Kind kind) const override { return kind == UiEvent::Kind::Click; }
  void Handle(const UiEvent&) override { onClick(); }
};

/// A value from 0 to 1, shown by the width of the rectangle "fill". Only an interactive one follows the pointer.
class Slider final : public Component, public UiHandler {
 public:
  Tessaroc::Event<void(float)> onValueChanged;

  float Value() const { return m_value; }
  void SetValue(float value);

  void Describe(Fields& fields) override;

 private:
  void OnValidate() override { SetValue(m_value); }
  bool Handles(UiEvent::Kind kind) const override;
  void Handle(const UiEvent& event) override;

  float m_value = 0;
  bool m_interactive = false;
  Ref<UiRect> m_fill;
};

/// One of several options, named by the text "caption". A click opens the list below it.
class DropDown final : public Component, public UiHandler {
 public:
  Tessaroc::Event<void(int)> onValueChanged;

  const std::vector<std::string>& Options() const { return m_options; }
  void SetOptions(std::vector<std::string> options);

  int Value() const { return m_value; }
  /// Clamped to the options.
  void SetValue(int value);

  void Describe(Fields& fields) override;

 private:
  void OnValidate() override { SetValue(m_value); }
  bool Handles(UiEvent::Kind kind) const override { return kind == UiEvent::Kind::Click; }
  void Handle(const UiEvent&) override { m_list ? m_list->DestroyNow() : OpenList(); }
  void OpenList();
  void AddRow(int index);

  std::vector<std::string> m_options;
  int m_value = 0;
  Ref<Text> m_caption;
  Ref<SceneObject> m_list;
};

}  // namespace Host

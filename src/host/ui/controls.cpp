/*
 * Turns pointer events and calls from code into control values. Both Slider and DropDown send
 * every change through their SetValue, which clamps it, updates what is shown and raises the event
 * only if the value differs. DropDown builds its list of rows anew each time it opens.
 */
#include "host/ui/controls.h"

#include "host/scene/fields.h"
#include "host/ui/canvas.h"

namespace Host {

void Slider::SetValue(float value) {
  // Written so that a NaN fails the comparison and becomes 0.
  value = value > 0 ? std::min(value, 1.0f) : 0;
  if (m_fill) m_fill->anchorMax.x = value;
  // The member is replaced before the event is raised, so handlers that read Value see the new
  // one.
  if (std::exchange(m_value, value) != value) onValueChanged(value);
}

void Slider::Describe(Fields& fields) { fields("value", m_value)("interactive", m_interactive)("fill", m_fill); }

bool Slider::Handles(UiEvent::Kind kind) const {
  return m_interactive && (kind == UiEvent::Kind::PointerDown || kind == UiEvent::Kind::Drag);
}

// A drag beyond the slider's edge gives a fraction outside 0 to 1, which SetValue clamps.
void Slider::Handle(const UiEvent& event) { SetValue(UiFrame::Of(Owner()).FractionAt(event.pixel).x); }

void DropDown::SetOptions(std::vector<std::string> options) {
  m_options = std::move(options);
  // Refreshes the caption and clamps the old choice to the new options, so a shorter list can
  // raise onValueChanged.
  SetValue(m_value);
}

void DropDown::SetValue(int value) {
  // The max comes last on purpose: without options the min gives -1, which must end as 0. With 3
  // options, 5 becomes 2.
  value = std::max(0, std::min(value, static_cast<int>(m_options.size()) - 1));
  if (m_caption) m_caption->text = m_options.empty() ? "" : m_options[value];
  if (std::exchange(m_value, value) != value) onValueChanged(value);
}

void DropDown::Describe(Fields& fields) { fields("options", m_options)("value", m_value)("caption", m_caption); }

void DropDown::OpenList() {
  m_list = SceneObject::Create("List", &Owner());
  // The list has its own canvas at the highest order, so it is drawn over the other canvases and
  // hit before them. Such a canvas takes no hits without a Raycaster of its own.
  m_list->AddComponent<Canvas>()->sortingOrder = std::numeric_limits<int>::max();
  m_list->AddComponent<Raycaster>();
  for (int i = 0; i < std::ssize(m_options); ++i) AddRow(i);
}

void DropDown::AddRow(int index) {
  const Ref<SceneObject> row = SceneObject::Create(m_options[index], m_list);
  // Rows hang below the control, one control height each: at a height of 30, row 0 lies at -30 and
  // row 1 at -60.
  row->SetLocalPosition({0, -UiFrame::Of(Owner()).size.y * static_cast<float>(index + 1), 0});
  row->AddComponent<Image>()->color = Color(Vec3(index == m_value ? 0.3f : 0.15f), 1);
  row->AddComponent<Text>()->text = m_options[index];
  row->AddComponent<Button>()->onClick.Add({this, [this, index] {
                                              m_list->DestroyNow();
                                              SetValue(index);
                                            }});
}

}  // namespace Host

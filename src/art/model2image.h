#pragma once

#include <string>
#include <vector>

#include "host/scene/scene_object.h"

namespace Art {

/// Photographs each child of its object with the main camera, one at a time, into PNG files.
class Model2Image final : public Host::Component {
 public:
  enum class TIdStatus { EWait, EDone };

  /// In "AutoGenByModel2Image" beside the data folder, which it makes. A slash in the name becomes an underscore.
  static std::string GetImageFileName(const std::string& modelName);

  void Describe(Host::Fields& fields) override;

  int _resWidth = 512;
  int _resHeight = 512;

 private:
  void OnFirstFrame() override;
  void OnLateUpdate() override;

  void InitActiveObjs();
  void ActiveObj(size_t index);
  Host::Routine ShowEachInTurn();
  std::vector<Host::Color> Photograph() const;

  std::vector<Host::Ref<Host::SceneObject>> m_objs;
  Host::Ref<Host::SceneObject> m_curObj;
  size_t m_curIndex = 0;
  TIdStatus m_status = TIdStatus::EWait;
};

}  // namespace Art

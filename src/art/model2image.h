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

  /// Takes the children, in order, and hides them.
  void InitActiveObjs();
  /// Shows only that child, at the origin and in its own size, and waits for its picture. Throws
  /// ArgumentOutOfRangeError for an index past the children.
  void ActiveObj(size_t index);

  int _resWidth = 512;
  int _resHeight = 512;

 private:
  void OnFirstFrame() override;
  void OnLateUpdate() override;
  Host::Routine ShowEachInTurn();
  std::vector<Host::Color> Photograph() const;

  size_t _curIndex = 0;
  std::vector<Host::Ref<Host::SceneObject>> _objs;
  TIdStatus _status = TIdStatus::EWait;
  Host::Ref<Host::SceneObject> _curObj;
};

}  // namespace Art

/*
 * Shows the children of an object one after another and saves a picture of each. A routine and the
 * late update take turns through the status: showing a child sets it to EWait, the late update
 * then takes and saves the picture and sets EDone, and the routine goes on to the next child.
 */
#include "art/model2image.h"

#include "base/file.h"
#include "base/format.h"
#include "base/scope_exit.h"
#include "base/text.h"
#include "host/gfx/camera.h"
#include "host/gfx/command_buffer.h"
#include "host/gfx/png.h"
#include "host/gfx/render_context.h"
#include "host/gfx/render_loop.h"
#include "host/gfx/render_settings.h"
#include "host/scene/fields.h"
#include "host/system/console.h"
#include "host/system/package.h"

namespace Art {

using Tessaroc::Format;

// "props/tree" gives "props_tree_img.png". Children whose names lead to the same path share one
// file, and the last one saved stays.
std::string Model2Image::GetImageFileName(const std::string& modelName) {
  const std::string folder = Tessaroc::FolderOf(Host::Package::DataFolder()) + "/AutoGenByModel2Image";
  Tessaroc::MakeFolders(folder);
  return folder + "/" + Tessaroc::ReplaceAll(modelName, "/", "_") + "_img.png";
}

void Model2Image::Describe(Host::Fields& fields) { fields("_resWidth", _resWidth)("_resHeight", _resHeight); }

// The children must be collected and hidden first, as the routine shows one straight away.
void Model2Image::OnFirstFrame() {
  InitActiveObjs();
  StartRoutine(ShowEachInTurn());
}

void Model2Image::InitActiveObjs() {
  _objs = Owner().Children();
  for (const auto& child : _objs) child->SetActive(false);
}

void Model2Image::ActiveObj(size_t index) {
  if (index >= _objs.size()) throw Tessaroc::ArgumentOutOfRangeError("index");
  // Nothing is shown before the first call, so there may be nothing to hide.
  if (_curObj) _curObj->SetActive(false);
  _curObj = _objs[index];
  _curObj->SetActive(true);
  _status = TIdStatus::EWait;
  _curObj->SetLocalPosition(Host::Vec3(0));
  _curObj->SetLocalScale(Host::Vec3(1));
}

Host::Routine Model2Image::ShowEachInTurn() {
  // Without children ActiveObj would throw for index 0.
  if (_objs.empty()) co_return;
  ActiveObj(_curIndex);
  co_await Host::Seconds(0.2f);
  // Ends the routine unless the picture is already saved at each test, so OnLateUpdate must get
  // its turn during the waits.
  while (_status == TIdStatus::EDone) {
    co_await Host::EndOfFrame();
    // With three children the index reaches 3 after the last picture, which is also the total
    // logged.
    if (++_curIndex == _objs.size())
      co_return Host::Console::Log(Format("====> [Model2Image] done total:{0}", _curIndex));
    ActiveObj(_curIndex);
    co_await Host::EndOfFrame();
  }
}

void Model2Image::OnLateUpdate() {
  // The status begins as EWait, so only the empty _curObj holds this back until a child is shown.
  if (_status != TIdStatus::EWait || !_curObj) return;
  const Tessaroc::Bytes png = Host::EncodePng({_resWidth, _resHeight}, Photograph());
  const std::string path = GetImageFileName(_curObj->Name());
  Tessaroc::ReplaceFile(path, png);
  Host::Console::Log(Format("----> [Model2Image] saved Image({0}/{1}) for {2}", _curIndex + 1, _objs.size(), path));
  // Set last, so that the routine cannot move on before the file is written.
  _status = TIdStatus::EDone;
}

std::vector<Host::Color> Model2Image::Photograph() const {
  const Host::Ref<Host::Camera> camera = Host::Camera::Main();
  if (!camera) throw Tessaroc::NullReferenceError("Model2Image needs a main camera");
  Host::Texture target(
      {.width = _resWidth, .height = _resHeight, .format = Host::Graphics::DefaultLdrFormat(), .depthBits = 32},
      "Model2Image");
  camera->target = &target;
  // The texture is local, so the camera must let go of it before it is destroyed, even when
  // rendering throws.
  const Tessaroc::ScopeExit backToScreen([&] {
    if (camera) camera->target = {};
  });

  Host::RenderContext& context = Host::RenderContext::Get();
  const Host::PooledCommandBuffer commands;
  commands->SetTarget(target);
  commands->ClearTargets(Host::kClearAll, Host::Color(0));
  // Executed before the camera renders, so the picture starts from the cleared colour.
  context.Execute(*commands);
  Host::Graphics::RenderCamera(*camera);
  return context.ReadPixels(target);
}

}  // namespace Art

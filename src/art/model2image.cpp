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

std::string Model2Image::GetImageFileName(const std::string& modelName) {
  const std::string folder = Tessaroc::FolderOf(Host::Package::DataFolder()) + "/AutoGenByModel2Image";
  Tessaroc::MakeFolders(folder);
  return folder + "/" + Tessaroc::ReplaceAll(modelName, "/", "_") + "_img.png";
}

void Model2Image::Describe(Host::Fields& fields) { fields("_resWidth", _resWidth)("_resHeight", _resHeight); }

void Model2Image::OnFirstFrame() {
  InitActiveObjs();
  StartRoutine(ShowEachInTurn());
}

void Model2Image::InitActiveObjs() {
  m_objs = Owner().Children();
  for (const auto& child : m_objs) child->SetActive(false);
}

void Model2Image::ActiveObj(size_t index) {
  if (m_curObj) m_curObj->SetActive(false);
  m_curObj = m_objs[index];
  m_curObj->SetActive(true);
  m_status = TIdStatus::EWait;
  m_curObj->SetLocalPosition(Host::Vec3(0));
  m_curObj->SetLocalScale(Host::Vec3(1));
}

Host::Routine Model2Image::ShowEachInTurn() {
  if (m_objs.empty()) co_return;
  ActiveObj(m_curIndex);
  co_await Host::Seconds(0.2f);
  while (m_status == TIdStatus::EDone) {
    co_await Host::EndOfFrame();
    if (++m_curIndex == m_objs.size())
      co_return Host::Console::Log(Format("====> [Model2Image] done total:{0}", m_curIndex));
    ActiveObj(m_curIndex);
    co_await Host::EndOfFrame();
  }
}

void Model2Image::OnLateUpdate() {
  if (m_status != TIdStatus::EWait || !m_curObj) return;
  const Tessaroc::Bytes png = Host::EncodePng({_resWidth, _resHeight}, Photograph());
  const std::string path = GetImageFileName(m_curObj->Name());
  Tessaroc::ReplaceFile(path, png);
  Host::Console::Log(Format("----> [Model2Image] saved Image({0}/{1}) for {2}", m_curIndex + 1, m_objs.size(), path));
  m_status = TIdStatus::EDone;
}

std::vector<Host::Color> Model2Image::Photograph() const {
  const Host::Ref<Host::Camera> camera = Host::Camera::Main();
  if (!camera) throw Tessaroc::NullReferenceError("Model2Image needs a main camera");
  Host::Texture target(
      {.width = _resWidth, .height = _resHeight, .format = Host::Graphics::DefaultLdrFormat(), .depthBits = 32},
      "Model2Image");
  camera->target = &target;
  const Tessaroc::ScopeExit backToScreen([&] {
    if (camera) camera->target = {};
  });

  Host::RenderContext& context = Host::RenderContext::Get();
  const Host::PooledCommandBuffer commands;
  commands->SetTarget(target);
  commands->ClearTargets(Host::kClearAll, Host::Color(0));
  context.Execute(*commands);
  Host::Graphics::RenderCamera(*camera);
  return context.ReadPixels(target);
}

}  // namespace Art

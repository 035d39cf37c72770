/*
 * Copies the back buffer, overwrites whatever alpha the drawing left with 1, and makes the target
 * folder before writing the PNG.
 */
#include "picture.h"

#include "base/file.h"
#include "host/gfx/png.h"
#include "host/gfx/render_context.h"
#include "host/system/screen.h"

void SavePicture(const std::string& path) {
  std::vector<Host::Color> pixels = Host::RenderContext::Get().ReadPixels(Host::TextureView::BackBuffer());
  for (Host::Color& pixel : pixels) pixel.a = 1;
  Tessaroc::MakeFolders(Tessaroc::FolderOf(path));
  Tessaroc::ReplaceFile(path, Host::EncodePng(Host::Screen::Size(), pixels));
}

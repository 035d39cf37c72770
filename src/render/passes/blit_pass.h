#pragma once

#include "host/gfx/material.h"
#include "render/graph/handles.h"

namespace Tessaroc::Rendering {

class RenderGraph;

/// Draws a material's pass over the whole of a destination, with the source as "_SourceTex". A null destination is not
/// bound and gives the null handle. Unless an argument says otherwise, what the destination held is discarded.
namespace BlitPass {

struct Output {
  TextureHandle color;
  TextureHandle depth;
};

Output AddPass(std::string_view name, RenderGraph& graph, TextureHandle source, Host::Surface sourceSubElement,
               TextureHandle destination, bool discardPreviousContent, TextureHandle destinationDepth,
               bool discardDepthPreviousContent, const Host::Material* material, int pass);

inline Output AddPass(std::string_view name, RenderGraph& graph, TextureHandle source, TextureHandle destination,
                      bool discardPreviousContent, TextureHandle destinationDepth, bool discardDepthPreviousContent,
                      const Host::Material* material, int pass) {
  return AddPass(name, graph, source, Host::Surface::Default, destination, discardPreviousContent, destinationDepth,
                 discardDepthPreviousContent, material, pass);
}

inline TextureHandle AddPass(std::string_view name, RenderGraph& graph, TextureHandle source,
                             Host::Surface sourceSubElement, TextureHandle destination, const Host::Material* material,
                             int pass) {
  return AddPass(name, graph, source, sourceSubElement, destination, true, {}, false, material, pass).color;
}

inline TextureHandle AddPass(std::string_view name, RenderGraph& graph, TextureHandle source, TextureHandle destination,
                             bool discardPreviousContent, const Host::Material* material, int pass) {
  return AddPass(name, graph, source, destination, discardPreviousContent, {}, false, material, pass).color;
}

inline TextureHandle AddPass(std::string_view name, RenderGraph& graph, TextureHandle source, TextureHandle destination,
                             const Host::Material* material, int pass) {
  return AddPass(name, graph, source, destination, true, material, pass);
}

}  // namespace BlitPass
}  // namespace Tessaroc::Rendering

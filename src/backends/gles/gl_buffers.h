/*
 * Wraps buffers and meshes as GL objects that are filled in their constructors and freed with
 * their owner.
 */
#pragma once

#include <cstddef>

#include "backends/gles/gl_name.h"
#include "host/gfx/device.h"

namespace Host::Gles {

/// Starts as zeros.
struct GlBuffer final : DeviceObject {
  static GLuint NameOf(const BufferData& buffer) { return static_cast<GlBuffer&>(*buffer.onDevice).name; }

  explicit GlBuffer(size_t size) {
    // The copy target is not part of a vertex array, so filling a buffer leaves the bound mesh
    // layout alone.
    glBindBuffer(GL_COPY_WRITE_BUFFER, name);
    glBufferData(GL_COPY_WRITE_BUFFER, size, Tessaroc::Bytes(size).data(), GL_DYNAMIC_DRAW);
  }

  BufferName name;
};

/// Position, normal, texture coordinates and colour are the attributes 0 to 3.
struct GlMesh final : DeviceObject {
  explicit GlMesh(const MeshData& mesh) {
    // Bound first, because the vertex array records the index buffer's binding and the source
    // buffer of each attribute.
    glBindVertexArray(layout);
    Fill(GL_ARRAY_BUFFER, vertices, std::as_bytes(std::span(mesh.vertices)));
    Fill(GL_ELEMENT_ARRAY_BUFFER, indices, std::as_bytes(std::span(mesh.indices)));
    // A mesh of indices alone enables no attributes; its shader can work from gl_VertexID.
    if (mesh.vertices.empty()) return;
    Attribute(0, 3, offsetof(Vertex, position));
    Attribute(1, 3, offsetof(Vertex, normal));
    Attribute(2, 2, offsetof(Vertex, uv));
    Attribute(3, 4, offsetof(Vertex, color));
  }

  VertexArrayName layout;
  BufferName vertices;
  BufferName indices;

 private:
  static void Fill(GLenum target, GLuint buffer, std::span<const std::byte> bytes) {
    glBindBuffer(target, buffer);
    glBufferData(target, std::ssize(bytes), bytes.data(), GL_STATIC_DRAW);
  }

  static void Attribute(GLuint location, int floats, size_t offset) {
    glEnableVertexAttribArray(location);
    // GL takes the last argument as a byte offset into the bound vertex buffer.
    glVertexAttribPointer(location, floats, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
  }
};

}  // namespace Host::Gles

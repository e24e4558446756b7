/*
 * Copies a mesh into GPU buffers once and records their layout in a vertex array, so a plain draw
 * only has to bind that. Attributes 0 to 3 step per vertex and are set in the constructor; 4 to 11
 * step per instance and are pointed at the caller's buffer anew by each DrawInstanced.
 */
#include "platform/gl/GpuMesh.h"

#include <cstddef>

#include "platform/gl/Gl.h"

namespace platform {
namespace {

void Attribute(GLuint location, GLint components, std::size_t offset) {
    FloatAttribute(location, components, sizeof(Vertex), offset);
}

}  // namespace

GpuMesh::GpuMesh(const MeshData& mesh) : _indexCount(mesh.indices.size()) {
    glGenVertexArrays(1, &_vertexArray);
    glBindVertexArray(_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &_indexBuffer);
    // The vertex array remembers this binding, so it must already be bound here; both draw calls
    // rely on it for their indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // Each pointer captures the buffer bound to GL_ARRAY_BUFFER now, the vertex buffer.
    Attribute(0, 3, offsetof(Vertex, position));
    Attribute(1, 3, offsetof(Vertex, normal));
    Attribute(2, 4, offsetof(Vertex, colour));
    Attribute(3, 2, offsetof(Vertex, uv));
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &_indexBuffer);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteVertexArrays(1, &_vertexArray);
}

void GpuMesh::Draw() const {
    glBindVertexArray(_vertexArray);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_indexCount), GL_UNSIGNED_INT, nullptr);
}

void GpuMesh::DrawInstanced(unsigned int instanceBuffer, std::size_t firstByte, int count) const {
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    auto perInstance = [&](GLuint location, GLint components, std::size_t offset) {
        // firstByte goes into every offset, so one buffer can hold the records of several draws.
        FloatAttribute(location, components, sizeof(MeshInstance), firstByte + offset);
        glVertexAttribDivisor(location, 1);
    };
    // A mat4 attribute fills four locations, one per column: column 2 goes to location 6, 32 bytes
    // into the matrix.
    for (GLuint column = 0; column < 4; ++column)
        perInstance(4 + column, 4, offsetof(MeshInstance, model) + column * sizeof(glm::vec4));
    perInstance(8, 4, offsetof(MeshInstance, colour));
    perInstance(9, 4, offsetof(MeshInstance, emission));
    perInstance(10, 4, offsetof(MeshInstance, fillColour));
    perInstance(11, 1, offsetof(MeshInstance, fillHeight));
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(_indexCount), GL_UNSIGNED_INT, nullptr, count);
}

}  // namespace platform

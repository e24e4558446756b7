// GpuMesh: MeshData uploaded into a vertex array (attribute 0 position, 1 normal,
// 2 colour, 3 uv) with an index buffer, drawn as triangles.
#pragma once
#include <cstddef>

#include "platform/render/MeshData.h"

namespace platform {

class GpuMesh {
public:
    explicit GpuMesh(const MeshData& mesh);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void Draw() const;
    // `count` copies, their MeshInstance records from `firstByte` of `instanceBuffer` on.
    void DrawInstanced(unsigned int instanceBuffer, std::size_t firstByte, int count) const;
    std::size_t IndexCount() const { return _indexCount; }

private:
    unsigned int _vertexArray = 0;
    unsigned int _vertexBuffer = 0;
    unsigned int _indexBuffer = 0;
    std::size_t _indexCount = 0;
};

}  // namespace platform

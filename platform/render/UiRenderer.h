// UiRenderer: the screen-space pass. Solid rectangles and text quads are queued in
// painter's order between Begin and End, and drawn at End in as few draws as the order
// allows (one per run of the same texture), with depth testing off and alpha blending
// that keeps the framebuffer opaque. Glyph atlas pages are uploaded when their version
// changed since the last upload.
#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gl/GraphicsApi.h"
#include "platform/render/UiVertex.h"

namespace platform {

class ShaderProgram;
class Texture;
struct AtlasPage;
struct TextGeometry;

class UiRenderer {
public:
    explicit UiRenderer(GraphicsApi api);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Begin(glm::ivec2 viewportSize);
    // `min` is the bottom-left corner in pixels.
    void DrawRect(glm::vec2 min, glm::vec2 size, glm::vec4 colour);
    // A frame of `thickness` pixels inside the rectangle.
    void DrawFrame(glm::vec2 min, glm::vec2 size, float thickness, glm::vec4 colour);
    void DrawText(const TextGeometry& text);
    void End();
    std::size_t PendingDraws() const { return _batches.size(); }  // the draws End will make

    // Atlas page uploads so far (a page whose glyphs are all cached is not sent again).
    int PageUploads() const { return _pageUploads; }

private:
    struct Batch {
        const AtlasPage* page;  // null: the white texture
        std::size_t first;
        std::size_t count;
    };
    struct PageTexture {
        std::unique_ptr<Texture> texture;
        std::uint64_t version = 0;
    };

    std::vector<UiVertex>& Queue(const AtlasPage* page);
    const Texture& TextureFor(const AtlasPage* page);

    std::unique_ptr<ShaderProgram> _program;
    std::unique_ptr<Texture> _white;
    std::unordered_map<std::uint64_t, PageTexture> _pages;
    unsigned int _vertexArray = 0;
    unsigned int _vertexBuffer = 0;
    std::size_t _bufferCapacity = 0;
    glm::ivec2 _viewport{1};
    std::vector<UiVertex> _vertices;
    std::vector<Batch> _batches;
    int _pageUploads = 0;
};

}  // namespace platform

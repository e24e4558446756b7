/*
 * Queues coloured rectangles and glyph quads as one flat vertex list, cut into batches by atlas
 * page, and sends it to GL in End. Begin empties the queue and sets the viewport, the Draw calls
 * append through Queue in painter's order, and End uploads the vertices once and issues one draw
 * per batch. Pages are held by raw pointer and read only in End, so they must outlive the Draw
 * calls that named them.
 */
#include "platform/render/UiRenderer.h"

#include <cstddef>

#include "platform/gl/Gl.h"
#include "platform/gl/ShaderProgram.h"
#include "platform/gl/Texture.h"
#include "platform/render/Shaders.h"
#include "platform/text/GlyphQuadBuilder.h"

namespace platform {

UiRenderer::UiRenderer(GraphicsApi api)
    : _program(std::make_unique<ShaderProgram>("ui", api, Shaders::UiVertexShader, Shaders::UiFragmentShader)) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    _white = std::make_unique<Texture>(glm::ivec2{1, 1}, white);
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glBindVertexArray(_vertexArray);
    // Bound before the attributes are set: the vertex array records each attribute together with
    // the buffer bound at that moment. End reallocates the store under the same buffer name, so
    // this layout stays valid.
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    FloatAttribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
    FloatAttribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv));
    FloatAttribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, colour));
    glBindVertexArray(0);
    _program->Use();
    _program->Set("uTexture", 0);
}

UiRenderer::~UiRenderer() {
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteVertexArrays(1, &_vertexArray);
}

void UiRenderer::Begin(glm::ivec2 viewportSize) {
    _viewport = viewportSize;
    _vertices.clear();
    _batches.clear();
}

std::vector<UiVertex>& UiRenderer::Queue(const AtlasPage* page) {
    // A rectangle reads no texture (its uv says so), so it joins whatever batch is open: the
    // HUD's panels and their text go in a few draws, not one each.
    if (!_batches.empty() && (!page || !_batches.back().page || _batches.back().page == page)) {
        if (page) _batches.back().page = page;
        return _vertices;
    }
    // The new batch starts at the current end of the list with a count of 0; the caller must add
    // what it appends to the last batch's count. A rectangle, 12 vertices of page A, another
    // rectangle and then text of page B give {A, 0, 24} and a second batch starting at 24.
    _batches.push_back({page, _vertices.size(), 0});
    return _vertices;
}

void UiRenderer::DrawRect(glm::vec2 min, glm::vec2 size, glm::vec4 colour) {
    if (size.x <= 0 || size.y <= 0) return;
    glm::vec2 max = min + size, uv{-1.0f};  // below 0: untextured
    auto& out = Queue(nullptr);
    out.insert(out.end(), {{min, uv, colour},
                           {{max.x, min.y}, uv, colour},
                           {max, uv, colour},
                           {min, uv, colour},
                           {max, uv, colour},
                           {{min.x, max.y}, uv, colour}});
    _batches.back().count += 6;
}

void UiRenderer::DrawFrame(glm::vec2 min, glm::vec2 size, float thickness, glm::vec4 colour) {
    DrawRect(min, {size.x, thickness}, colour);
    DrawRect({min.x, min.y + size.y - thickness}, {size.x, thickness}, colour);
    // The sides leave out the corners already covered by the two bars, since a translucent colour
    // would blend twice there.
    DrawRect({min.x, min.y + thickness}, {thickness, size.y - 2 * thickness}, colour);
    DrawRect({min.x + size.x - thickness, min.y + thickness}, {thickness, size.y - 2 * thickness}, colour);
}

void UiRenderer::DrawText(const TextGeometry& text) {
    for (auto& batch : text.batches) {
        auto& out = Queue(batch.page);
        out.insert(out.end(), batch.vertices.begin(), batch.vertices.end());
        _batches.back().count += batch.vertices.size();
    }
}

const Texture& UiRenderer::TextureFor(const AtlasPage* page) {
    if (!page) return *_white;
    // Textures are keyed by page id, and a missing entry is created empty, which forces the first
    // upload whatever the version.
    PageTexture& entry = _pages[page->id];
    if (!entry.texture) {
        entry.texture = std::make_unique<Texture>(glm::ivec2{page->size}, page->rgba.data());
        ++_pageUploads;
    } else if (entry.version != page->version) {
        entry.texture->Update({0, 0}, glm::ivec2{page->size}, page->rgba.data(), page->size);
        ++_pageUploads;
    }
    entry.version = page->version;
    return *entry.texture;
}

void UiRenderer::End() {
    if (_vertices.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends by coverage; alpha keeps the framebuffer opaque (1 stays 1).
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    _program->Use();
    _program->Set("uViewportSize", glm::vec2(_viewport));
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    std::size_t bytes = _vertices.size() * sizeof(UiVertex);
    // The capacity only grows, to twice the need: one rectangle is 6 vertices of 32 bytes, 192 in
    // all, so the store becomes 384.
    if (bytes > _bufferCapacity) _bufferCapacity = bytes * 2;
    // A fresh store each frame, so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_bufferCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _vertices.data());
    for (auto& batch : _batches) {
        TextureFor(batch.page).Bind(0);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
    }
    glBindVertexArray(0);
    // Depth writes come back on because glClear obeys the mask too; blending stays on, and depth
    // testing and culling stay off, for whatever draws next.
    glDepthMask(GL_TRUE);
    _vertices.clear();
    _batches.clear();
}

}  // namespace platform

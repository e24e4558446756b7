/*
 * Reads a binary glTF model from memory into a Mesh whose triangles are already placed.
 * ModelReader::Read parses the bytes with tinygltf, then GeometryBuilder walks the scene's nodes,
 * multiplying matrices on the way down, and adds each mesh it meets to one shared geometry.
 * AccessorView stands between the builder and the raw buffers: it checks a range once, then hands
 * out numbers. A fault found on the walk is thrown as ModelFault and caught in Read, which reports
 * it as an issue and returns null, so callers never get a half-read model.
 */
#include "engine/render/ModelReader.h"

#include <cctype>
#include <cstring>
#include <limits>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/MeshGeometry.h"

// The game's models carry no textures and no outside files: images and the file system
// stay out, so nothing here ever reads beyond the bytes it is given.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#define TINYGLTF_NO_INCLUDE_JSON
#include <fstream>  // its writer uses streams even without the file system
#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

namespace engine {
namespace {

// A model problem, with the glTF pointer of the part at fault.
struct ModelFault {
    // A path into the glTF JSON such as "/meshes/0/primitives/1/mode", passed on unchanged in the
    // content issue.
    std::string pointer;
    std::string message;
};

// Parser messages can end in line breaks, which would otherwise end up inside the issue's text.
std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// One accessor's elements, checked to lie inside their buffer before any is read.
class AccessorView {
public:
    // The checks follow the references, accessor to buffer view to buffer, and each index is
    // tested before it is used. A bad accessor index is reported at `pointer`, the place that
    // named it; later faults name the accessor or view itself. The view keeps a raw pointer into
    // the model's buffer, so the model must outlive it and stay unchanged.
    AccessorView(const tinygltf::Model& model, int index, int components, const std::vector<int>& componentTypes,
                 std::string pointer)
        : _pointer(std::move(pointer)) {
        if (index < 0 || index >= static_cast<int>(model.accessors.size()))
            throw ModelFault{_pointer,
                             fmt::format("names accessor {}, but the file has {}", index, model.accessors.size())};
        const tinygltf::Accessor& a = model.accessors[index];
        std::string at = fmt::format("/accessors/{}", index);
        // A sparse accessor stores replacements for some elements elsewhere; reading only the base
        // data would give wrong values without notice.
        if (a.sparse.isSparse) throw ModelFault{at, "sparse accessors are not read"};
        if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type)) != components)
            throw ModelFault{at + "/type", fmt::format("expected {} components per element", components)};
        bool typeOk = false;
        for (int t : componentTypes) typeOk = typeOk || a.componentType == t;
        if (!typeOk)
            throw ModelFault{at + "/componentType", fmt::format("component type {} is not read here", a.componentType)};
        if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size()))
            throw ModelFault{at + "/bufferView", "names no buffer view of the file"};
        const tinygltf::BufferView& view = model.bufferViews[a.bufferView];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size()))
            throw ModelFault{fmt::format("/bufferViews/{}/buffer", a.bufferView), "names no buffer of the file"};
        const std::vector<unsigned char>& data = model.buffers[view.buffer].data;
        _componentType = a.componentType;
        _componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
        _components = components;
        int stride = a.ByteStride(view);
        // The stride becomes unsigned and is the divisor in the range check below, so zero and
        // negative values must stop here.
        if (stride <= 0)
            throw ModelFault{fmt::format("/bufferViews/{}/byteStride", a.bufferView), "is not a valid stride"};
        _stride = static_cast<std::size_t>(stride);
        _count = a.count;
        std::size_t element = static_cast<std::size_t>(_componentSize) * static_cast<std::size_t>(components);
        // Every sum below is kept under the buffer's size first, so none can wrap.
        bool inside = view.byteOffset <= data.size() && view.byteLength <= data.size() - view.byteOffset &&
                      a.byteOffset <= view.byteLength;
        // The bytes from the accessor's first element to the end of its buffer view.
        std::size_t room = inside ? view.byteLength - a.byteOffset : 0;
        // The last element needs only its own bytes, not a full stride. With 12-byte elements, a
        // stride of 16 and 120 bytes of room, (120 - 12) / 16 is 6, so 7 elements fit: the last
        // starts at 96 and ends at 108. An empty accessor passes, as nothing is read from it.
        if (inside && _count > 0) inside = element <= room && (_count - 1) <= (room - element) / _stride;
        if (!inside) throw ModelFault{at, "reaches beyond its buffer view or buffer"};
        _base = data.data() + view.byteOffset + a.byteOffset;
        _normalized = a.normalized;
    }

    std::size_t Count() const { return _count; }
    int Components() const { return _components; }
    const std::string& Pointer() const { return _pointer; }

    // Neither argument is checked: `element` must be below Count() and `component` below
    // Components(). Normalized integers map to 0..1, so a byte of 51 gives 0.2; others keep their
    // plain value.
    float Float(std::size_t element, int component) const {
        const unsigned char* at = _base + element * _stride + static_cast<std::size_t>(component * _componentSize);
        switch (_componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                // Copied rather than read through a cast pointer, because a file's offsets need
                // not be aligned for a float.
                std::memcpy(&f, at, sizeof f);
                return f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return _normalized ? *at / 255.0f : *at;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t s;
                std::memcpy(&s, at, sizeof s);
                return _normalized ? s / 65535.0f : s;
            }
        }
        return 0;
    }

    // Like Float, it trusts the caller to stay below Count(). The default case is the 32-bit one,
    // as the index view is built to accept just three component types.
    std::uint32_t Index(std::size_t element) const {
        const unsigned char* at = _base + element * _stride;
        switch (_componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return *at;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t s;
                std::memcpy(&s, at, sizeof s);
                return s;
            }
            default: {
                std::uint32_t i;
                std::memcpy(&i, at, sizeof i);
                return i;
            }
        }
    }

private:
    std::string _pointer;
    const unsigned char* _base = nullptr;
    std::size_t _stride = 0, _count = 0;
    int _componentType = 0, _componentSize = 0, _components = 0;
    bool _normalized = false;
};

// A full matrix takes precedence; otherwise translation, rotation and scale are combined so that
// scale acts first. Absent properties are empty vectors, fail the size tests and leave the
// identity.
glm::mat4 NodeMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        glm::mat4 m;
        // glTF stores matrices by column and glm's first subscript is the column, so values 12 to
        // 14, the translation, land in m[3].
        for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
        return m;
    }
    glm::mat4 m(1);
    if (node.translation.size() == 3)
        m = glm::translate(m, glm::vec3(node.translation[0], node.translation[1], node.translation[2]));
    // glTF writes a quaternion as x, y, z, w, while this glm constructor takes w first; hence
    // element 3 leads.
    if (node.rotation.size() == 4)
        m *= glm::mat4_cast(glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                      static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
    if (node.scale.size() == 3) m = glm::scale(m, glm::vec3(node.scale[0], node.scale[1], node.scale[2]));
    return m;
}

// A material named "N.NAME" draws with slot N (one model can hold many colours of one
// slot); any other name, with its own index.
int SlotOf(const tinygltf::Model& model, int material) {
    if (material < 0) return 0;
    const std::string& name = model.materials[static_cast<std::size_t>(material)].name;
    // At most three digits are taken, which keeps the number within 999 and std::stoi within
    // range. "1234.Red" has a digit where the dot should be, so it falls back to the material's
    // index.
    std::size_t digits = 0;
    while (digits < name.size() && digits < 3 && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
    if (digits == 0 || digits >= name.size() || name[digits] != '.') return material;
    return std::stoi(name.substr(0, digits));
}

// White is the neutral result: it leaves vertex colours as they are when multiplied.
Color BaseColour(const tinygltf::Model& model, int material) {
    if (material < 0 || material >= static_cast<int>(model.materials.size())) return Colors::White;
    const std::vector<double>& f =
        model.materials[static_cast<std::size_t>(material)].pbrMetallicRoughness.baseColorFactor;
    if (f.size() != 4) return Colors::White;
    return Color(static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                 static_cast<float>(f[3]));
}

// Collects everything into one geometry across all AddNode calls, and the visit count runs on
// across them too. It refers to the model without owning it, so the model must live longer.
class GeometryBuilder {
public:
    explicit GeometryBuilder(const tinygltf::Model& model) : _model(model) {}

    // `parent` is the placement of everything above this node and `depth` the number of ancestors,
    // 0 for a root. A mesh reached through two nodes is added twice, once for each placement.
    void AddNode(int index, const glm::mat4& parent, int depth) {
        if (index < 0 || index >= static_cast<int>(_model.nodes.size()))
            throw ModelFault{"/nodes", fmt::format("node {} does not exist", index)};
        // glTF forbids cycles and shared children; a file that has them must not hang us.
        if (depth > 64) throw ModelFault{fmt::format("/nodes/{}/children", index), "nodes nest deeper than 64"};
        // The depth limit alone does not bound the work: 20 levels that each name the next one
        // twice would mean over a million visits. This total stops such a file early.
        if (++_visits > kMaxVisits)
            throw ModelFault{fmt::format("/nodes/{}/children", index), "places nodes more than 100000 times"};
        const tinygltf::Node& node = _model.nodes[static_cast<std::size_t>(index)];
        // The parent goes on the left, so a vertex is placed by its own node first and by the
        // ancestors after.
        glm::mat4 world = parent * NodeMatrix(node);
        if (node.mesh >= 0) {
            if (node.mesh >= static_cast<int>(_model.meshes.size()))
                throw ModelFault{fmt::format("/nodes/{}/mesh", index), "names no mesh of the file"};
            AddMesh(node.mesh, world);
        }
        for (int child : node.children) AddNode(child, world, depth + 1);
    }

    // Moves the geometry out, so call it once, after the last AddNode.
    MeshGeometry Take() { return std::move(_geometry); }

private:
    // Each primitive becomes one section. Its vertices are stored in model space with the node's
    // placement applied, so the sections need no matrix afterwards. The caller has already checked
    // `index`.
    void AddMesh(int index, const glm::mat4& world) {
        const tinygltf::Mesh& mesh = _model.meshes[static_cast<std::size_t>(index)];
        // Inverse transpose, so that normals stay perpendicular when a node scales unevenly.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
        bool mirrored = glm::determinant(glm::mat3(world)) < 0;
        for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
            const tinygltf::Primitive& primitive = mesh.primitives[p];
            std::string at = fmt::format("/meshes/{}/primitives/{}", index, p);
            // tinygltf holds -1 for a mode that was not set, and glTF's default mode is triangles.
            if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1)
                throw ModelFault{at + "/mode", "only triangle lists are read"};
            auto position = primitive.attributes.find("POSITION");
            auto normal = primitive.attributes.find("NORMAL");
            if (position == primitive.attributes.end()) throw ModelFault{at + "/attributes", "has no POSITION"};
            if (normal == primitive.attributes.end())
                throw ModelFault{at + "/attributes", "has no NORMAL (export with normals: the models are lit)"};
            AccessorView positions(_model, position->second, 3, {TINYGLTF_COMPONENT_TYPE_FLOAT},
                                   at + "/attributes/POSITION");
            AccessorView normals(_model, normal->second, 3, {TINYGLTF_COMPONENT_TYPE_FLOAT}, at + "/attributes/NORMAL");
            // The vertex loop runs to the position count and reads the normals with the same
            // index, so a shorter list would be read past its end.
            if (normals.Count() != positions.Count())
                throw ModelFault{at + "/attributes/NORMAL", "has another count than POSITION"};
            std::unique_ptr<AccessorView> colours;
            if (auto c = primitive.attributes.find("COLOR_0"); c != primitive.attributes.end()) {
                // glTF colours have three or four components, so the accessor's type is looked at
                // beforehand. The range test only guards that look: a bad index keeps 4 and is
                // reported by the AccessorView constructor.
                int components = 4;
                if (c->second >= 0 && c->second < static_cast<int>(_model.accessors.size()) &&
                    _model.accessors[static_cast<std::size_t>(c->second)].type == TINYGLTF_TYPE_VEC3)
                    components = 3;
                colours = std::make_unique<AccessorView>(
                    _model, c->second, components,
                    std::vector<int>{TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                                     TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT},
                    at + "/attributes/COLOR_0");
                if (colours->Count() != positions.Count())
                    throw ModelFault{at + "/attributes/COLOR_0", "has another count than POSITION"};
            }
            // Has to come before SlotOf, which uses the index directly. A primitive without a
            // material has -1 and passes.
            if (primitive.material >= static_cast<int>(_model.materials.size()))
                throw ModelFault{at + "/material", "names no material of the file"};
            Color tint = BaseColour(_model, primitive.material);
            // Indices in the file count from the primitive's own first vertex; adding this offset
            // makes them fit the shared list.
            auto base = static_cast<std::uint32_t>(_geometry.vertices.size());
            for (std::size_t v = 0; v < positions.Count(); ++v) {
                MeshVertex vertex;
                glm::vec3 pos{positions.Float(v, 0), positions.Float(v, 1), positions.Float(v, 2)};
                glm::vec3 n{normals.Float(v, 0), normals.Float(v, 1), normals.Float(v, 2)};
                vertex.position = glm::vec3(world * glm::vec4(pos, 1));
                glm::vec3 turned = normalMatrix * n;
                // A zero normal cannot be normalised without giving NaN, so it becomes straight
                // up. NaN input fails the comparison and ends there too.
                vertex.normal = glm::dot(turned, turned) > 0 ? glm::normalize(turned) : glm::vec3(0, 1, 0);
                vertex.color = tint;
                if (colours) {
                    // Three-component colours have no alpha, so it starts at 1. The result is
                    // multiplied by the material's base colour, not put in its place.
                    Color c(colours->Float(v, 0), colours->Float(v, 1), colours->Float(v, 2), 1);
                    if (colours->Components() == 4) c.w = colours->Float(v, 3);
                    vertex.color = vertex.color * c;
                }
                _geometry.vertices.push_back(vertex);
            }
            // The count stays 0 until the triangles are in; it is then the growth of the index
            // list since firstIndex.
            MeshSection section{SlotOf(_model, primitive.material),
                                static_cast<std::uint32_t>(_geometry.indices.size()), 0};
            auto vertexCount = static_cast<std::uint32_t>(positions.Count());
            auto push = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
                // A mirroring placement reverses the winding; swapping two corners keeps triangles
                // facing outward.
                if (mirrored) std::swap(b, c);
                _geometry.indices.insert(_geometry.indices.end(), {base + a, base + b, base + c});
            };
            if (primitive.indices >= 0) {
                AccessorView indices(_model, primitive.indices, 1,
                                     {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                      TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT},
                                     at + "/indices");
                // The loop reads three indices per step and Index does no range check, so a
                // remainder would run past the end.
                if (indices.Count() % 3 != 0) throw ModelFault{at + "/indices", "is not a whole number of triangles"};
                for (std::size_t i = 0; i < indices.Count(); i += 3) {
                    std::uint32_t a = indices.Index(i), b = indices.Index(i + 1), c = indices.Index(i + 2);
                    // Checked before the offset is added; afterwards a bad index could silently
                    // point at another primitive's vertex.
                    if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
                        throw ModelFault{at + "/indices", fmt::format("index {} past the {} vertices",
                                                                      std::max({a, b, c}), vertexCount)};
                    push(a, b, c);
                }
            } else {
                // Without an index list, each three vertices in a row form a triangle: 6 vertices
                // give (0, 1, 2) and (3, 4, 5).
                if (vertexCount % 3 != 0)
                    throw ModelFault{at + "/attributes/POSITION", "is not a whole number of triangles"};
                for (std::uint32_t i = 0; i < vertexCount; i += 3) push(i, i + 1, i + 2);
            }
            section.indexCount = static_cast<std::uint32_t>(_geometry.indices.size()) - section.firstIndex;
            _geometry.sections.push_back(section);
        }
    }

    static constexpr int kMaxVisits = 100000;
    const tinygltf::Model& _model;
    MeshGeometry _geometry;
    int _visits = 0;
};

}  // namespace

// On failure returns null and adds one issue, since the first fault ends the reading. On success
// `issues` is untouched.
std::shared_ptr<Mesh> ModelReader::Read(const std::string& bytes, const std::string& file,
                                        std::vector<ContentIssue>& issues) {
    // The loader takes the length as an unsigned int; a larger size would be cut by the cast
    // below.
    if (bytes.size() > std::numeric_limits<unsigned int>::max()) {
        issues.push_back({file, "", "is too large for a model"});
        return nullptr;
    }
    tinygltf::TinyGLTF gltf;
    tinygltf::Model model;
    std::string error, warning;
    bool loaded =
        gltf.LoadBinaryFromMemory(&model, &error, &warning, reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<unsigned int>(bytes.size()));
    if (!loaded) {
        issues.push_back({file, "", "is not a glTF 2.0 binary model: " + Trimmed(error.empty() ? warning : error)});
        return nullptr;
    }
    try {
        GeometryBuilder builder(model);
        // An unset default scene is negative, and the first scene is used then. The value can no
        // longer be negative, so the check below needs only the upper bound.
        int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
        if (model.scenes.empty()) {
            for (std::size_t n = 0; n < model.nodes.size(); ++n) builder.AddNode(static_cast<int>(n), glm::mat4(1), 0);
        } else {
            if (scene >= static_cast<int>(model.scenes.size()))
                throw ModelFault{"/scene", "names no scene of the file"};
            for (int node : model.scenes[static_cast<std::size_t>(scene)].nodes) builder.AddNode(node, glm::mat4(1), 0);
        }
        auto geometry = std::make_shared<MeshGeometry>(builder.Take());
        // Catches files that parse well but draw nothing, such as a scene whose nodes have no
        // mesh.
        if (geometry->indices.empty()) throw ModelFault{"/meshes", "has no triangles"};
        auto mesh = std::make_shared<Mesh>();
        auto slash = file.find_last_of('/');
        // The name is the bare file name: "props/barrel.glb" becomes "barrel".
        mesh->name = file.substr(slash == std::string::npos ? 0 : slash + 1);
        if (mesh->name.ends_with(".glb")) mesh->name.resize(mesh->name.size() - 4);
        mesh->model = std::move(geometry);
        return mesh;
    } catch (const ModelFault& fault) {
        issues.push_back({file, fault.pointer, fault.message});
        return nullptr;
    }
}

}  // namespace engine

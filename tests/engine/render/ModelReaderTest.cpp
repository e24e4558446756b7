// ModelReader: glTF binary models read into meshes, and the faults of broken files named
// by file and glTF pointer. The fixture writes a tiny .glb (one or two triangles) by hand.
#include "engine/render/ModelReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/EngineTypes.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSource.h"
#include "engine/render/MeshGeometry.h"
#include "support/GlmExpect.h"

namespace {

using nlohmann::json;

// A triangle in the XY plane facing +Z: positions, normals and colours, then indices.
struct GlbFixture {
    // Tests edit this before calling Bytes(), which writes out whatever it holds by then, valid or
    // not.
    json document;
    // Holds positions at byte 0, normals at 36, colours at 72 and indices at 120. The buffer views
    // in the document repeat these offsets, so the order of the Append calls must not change.
    std::string binary;

    GlbFixture() {
        const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        const float normals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
        const float colours[] = {1, 0.5f, 0.5f, 1, 1, 0.5f, 0.5f, 1, 1, 0.5f, 0.5f, 1};
        const std::uint16_t indices[] = {0, 1, 2, 0};  // the last one pads to 4 bytes
        Append(positions, sizeof positions);
        Append(normals, sizeof normals);
        Append(colours, sizeof colours);
        Append(indices, sizeof indices);
        // The buffer's byteLength of 0 is filled in by Bytes(). The last view covers 6 bytes, the
        // three real indices, and leaves out the padding one.
        document = json::parse(R"({
            "asset": {"version": "2.0"},
            "scene": 0, "scenes": [{"nodes": [0]}],
            "nodes": [{"mesh": 0, "translation": [0, 2, 0], "scale": [2, 2, 2]}],
            "materials": [{"name": "Paint"}, {"name": "Trim",
              "pbrMetallicRoughness": {"baseColorFactor": [0.5, 1, 1, 1]}}],
            "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "COLOR_0": 2},
              "indices": 3, "material": 1}]}],
            "buffers": [{"byteLength": 0}],
            "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                            {"buffer": 0, "byteOffset": 36, "byteLength": 36},
                            {"buffer": 0, "byteOffset": 72, "byteLength": 48},
                            {"buffer": 0, "byteOffset": 120, "byteLength": 6}],
            "accessors": [
                {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                  "min": [0, 0, 0], "max": [1, 1, 0]},
                {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
                {"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC4"},
                {"bufferView": 3, "componentType": 5123, "count": 3, "type": "SCALAR"}]
        })");
    }

    void Append(const void* data, std::size_t size) { binary.append(static_cast<const char*>(data), size); }

    // The .glb container: header, the JSON chunk, the binary chunk.
    std::string Bytes() const {
        // Works on a copy, so the fixture's document stays as the test left it and Bytes() can be
        // called again.
        json d = document;
        d["buffers"][0]["byteLength"] = binary.size();
        // Chunks must end on a 4-byte boundary, and spaces after the JSON do not change its
        // meaning. The binary chunk gets no padding here: it is 36 + 36 + 48 + 8 = 128 bytes
        // already.
        std::string text = d.dump();
        while (text.size() % 4) text += ' ';
        std::string out;
        auto u32 = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
        out += "glTF";
        u32(2);
        // The total length counts the 12-byte file header and an 8-byte header, length and type,
        // before each of the two chunks.
        u32(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + binary.size()));
        u32(static_cast<std::uint32_t>(text.size()));
        out += "JSON";
        out += text;
        u32(static_cast<std::uint32_t>(binary.size()));
        // The length is given because the chunk type ends in a zero byte, which a plain string
        // literal would drop.
        out += std::string("BIN\0", 4);
        out += binary;
        return out;
    }
};

// Reads a file that must be refused: a mesh coming back fails the test, but the issues are still
// returned for the caller to check.
std::vector<engine::ContentIssue> ReadIssues(const std::string& bytes) {
    std::vector<engine::ContentIssue> issues;
    EXPECT_EQ(engine::ModelReader::Read(bytes, "models/Broken.glb", issues), nullptr);
    return issues;
}

TEST(ModelReader, ReadsTrianglesPlacedByTheirNodeWithTheMaterialAsSlotAndTint) {
    GlbFixture glb;
    std::vector<engine::ContentIssue> issues;
    auto mesh = engine::ModelReader::Read(glb.Bytes(), "models/Tri.glb", issues);
    ASSERT_NE(mesh, nullptr) << (issues.empty() ? "" : issues.front().ToString());
    EXPECT_TRUE(issues.empty());
    // The mesh takes its name from the file name, without folder or extension.
    EXPECT_EQ(mesh->name, "Tri");
    // Both materials of the document count, although the only triangle uses the second.
    EXPECT_EQ(mesh->MaterialSlotCount(), 2);
    engine::MeshGeometry g = engine::MeshGeometry::Build(*mesh);
    ASSERT_EQ(g.vertices.size(), 3u);
    ASSERT_EQ(g.sections.size(), 1u);
    EXPECT_EQ(g.sections[0].materialSlot, 1);
    EXPECT_EQ(g.sections[0].indexCount, 3u);
    testing_support::ExpectNear(g.vertices[1].position, glm::vec3(2, 2, 0));  // scaled by 2, lifted by 2
    // The node scales before it moves: (0, 1, 0) becomes (0, 2, 0), then (0, 4, 0). The other
    // order would give a y of 6.
    testing_support::ExpectNear(g.vertices[2].position, glm::vec3(0, 4, 0));
    testing_support::ExpectNear(g.vertices[0].normal, glm::vec3(0, 0, 1));
    // The base colour times the vertex colour.
    EXPECT_NEAR(g.vertices[0].color.x, 0.5f, 1e-6f);
    // Green takes its half from the vertex colour, 1 * 0.5, while red takes it from the material,
    // 0.5 * 1.
    EXPECT_NEAR(g.vertices[0].color.y, 0.5f, 1e-6f);
    EXPECT_NEAR(g.vertices[0].color.w, 1.0f, 1e-6f);
}

// Digits followed by a dot at the start of a material's name choose the slot. With other names the
// slot is the material's index in the file, which is 1 here.
TEST(ModelReader, AMaterialNamedWithASlotNumberDrawsWithThatSlot) {
    struct Case {
        const char* name;
        int slot;
    };
    // Material 1 of the fixture; "1x.Trim" and a bare number are plain names.
    for (Case c : {Case{"3.Glass", 3}, Case{"0.Paint7", 0}, Case{"12.Lamp", 12}, Case{"Trim", 1}, Case{"1x.Trim", 1},
                   Case{"4", 1}}) {
        SCOPED_TRACE(c.name);
        GlbFixture glb;
        glb.document["materials"][1]["name"] = c.name;
        std::vector<engine::ContentIssue> issues;
        auto mesh = engine::ModelReader::Read(glb.Bytes(), "models/Tri.glb", issues);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(engine::MeshGeometry::Build(*mesh).sections[0].materialSlot, c.slot);
    }
}

TEST(ModelReader, AMirroringNodeKeepsTheTrianglesFacingOut) {
    GlbFixture glb;
    // Mirroring x turns the winding around: with the index order unchanged the face would point to
    // -Z while the normal stays at +Z.
    glb.document["nodes"][0]["scale"] = {-1, 1, 1};
    std::vector<engine::ContentIssue> issues;
    auto mesh = engine::ModelReader::Read(glb.Bytes(), "models/Tri.glb", issues);
    ASSERT_NE(mesh, nullptr);
    engine::MeshGeometry g = engine::MeshGeometry::Build(*mesh);
    // Positions are fetched through the indices because the winding lives in their order, not in
    // the order of the vertices.
    glm::vec3 a = g.vertices[g.indices[0]].position, b = g.vertices[g.indices[1]].position,
              c = g.vertices[g.indices[2]].position;
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), g.vertices[0].normal), 0);
}

TEST(ModelReader, RefusesBrokenFilesNamingTheFieldAtFault) {
    struct Case {
        const char* name;
        std::function<void(GlbFixture&)> breakIt;
        const char* pointer;
        const char* message;
    };
    // Each case spoils one thing in an otherwise valid file. Byte 120 is the low byte of the first
    // index, so 0 becomes 9 with three vertices present. A count of 40 positions needs 480 bytes
    // from a view of 36.
    const Case cases[] = {
        {"index past the vertices", [](GlbFixture& g) { g.binary[120] = 9; }, "/meshes/0/primitives/0/indices",
         "index 9 past the 3 vertices"},
        {"accessor beyond its view", [](GlbFixture& g) { g.document["accessors"][0]["count"] = 40; }, "/accessors/0",
         "reaches beyond its buffer view or buffer"},
        {"no normals", [](GlbFixture& g) { g.document["meshes"][0]["primitives"][0]["attributes"].erase("NORMAL"); },
         "/meshes/0/primitives/0/attributes", "has no NORMAL"},
        {"positions as bytes", [](GlbFixture& g) { g.document["accessors"][0]["componentType"] = 5121; },
         "/accessors/0/componentType", "is not read here"},
        {"points, not triangles", [](GlbFixture& g) { g.document["meshes"][0]["primitives"][0]["mode"] = 0; },
         "/meshes/0/primitives/0/mode", "only triangle lists"},
        {"a material it lacks", [](GlbFixture& g) { g.document["meshes"][0]["primitives"][0]["material"] = 5; },
         "/meshes/0/primitives/0/material", "names no material"},
        {"a node cycle", [](GlbFixture& g) { g.document["nodes"][0]["children"] = {0}; }, "/nodes/0/children",
         "deeper than 64"},
        {"children shared down a long chain",
         [](GlbFixture& g) {
             // Node i has node i + 1 twice: 2^40 placements if nothing stopped it.
             for (int i = 1; i <= 40; ++i) g.document["nodes"].push_back(json::object());
             // The chain is 41 nodes deep, below the depth limit of 64, so only the limit on the
             // number of placements can stop it.
             for (int i = 0; i < 40; ++i) g.document["nodes"][i]["children"] = {i + 1, i + 1};
         },
         "", "more than 100000 times"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlbFixture glb;
        c.breakIt(glb);
        auto issues = ReadIssues(glb.Bytes());
        // One fault gives one issue, so later checks must not add follow-up errors of their own.
        ASSERT_EQ(issues.size(), 1u);
        EXPECT_EQ(issues[0].file, "models/Broken.glb");
        // A case that gives no pointer is judged by its file and message alone.
        if (*c.pointer) {
            EXPECT_EQ(issues[0].pointer, c.pointer);
        }
        EXPECT_NE(issues[0].message.find(c.message), std::string::npos) << issues[0].message;
    }
}

TEST(ModelReader, RefusesWhatIsNoGlbAtAll) {
    // The last input is a real file cut after 40 bytes: both headers fit, but the JSON chunk
    // breaks off after 20 bytes.
    for (const std::string& bytes : {std::string("not a model"), std::string(), GlbFixture().Bytes().substr(0, 40)}) {
        auto issues = ReadIssues(bytes);
        ASSERT_EQ(issues.size(), 1u);
        EXPECT_EQ(issues[0].pointer, "");
        EXPECT_NE(issues[0].message.find("is not a glTF 2.0 binary model"), std::string::npos) << issues[0].message;
    }
}

// The content loads a .glb as a mesh asset that a MeshFilter names by its path; a broken
// one fails the load with its own file and pointer, and the file that names it with it.
TEST(ModelReader, ContentLoadsModelsAsMeshesAndReportsABrokenOne) {
    // Comes before any database is built, since the template below names MeshFilter by its type
    // name.
    engine::DescribeEngineTypes();
    GlbFixture good, bad;
    // 99 normals of 12 bytes need 1188 bytes, far past the 36 of their view.
    bad.document["accessors"][1]["count"] = 99;
    auto templateNaming = [](const std::string& model) {
        return R"({"$type": "Template", "root": {"name": "Tree", "components": [{"$type": "MeshFilter", "mesh": ")" +
               model + R"("}]}})";
    };
    engine::MemoryContentSource fine(
        {{"models/Tree.glb", good.Bytes()}, {"templates/Tree.json", templateNaming("models/Tree.glb")}});
    engine::AssetDatabase database(fine);
    EXPECT_EQ(database.Get<engine::Mesh>("models/Tree.glb")->MaterialSlotCount(), 2);

    // Uses the same paths and the same template as the working source, so only the model's bytes
    // can cause the issues.
    engine::MemoryContentSource broken(
        {{"models/Tree.glb", bad.Bytes()}, {"templates/Tree.json", templateNaming("models/Tree.glb")}});
    auto issues = engine::AssetDatabase::Check(broken);
    // The number of issues is left open because the template naming the model is reported too; the
    // model's own fault must come first.
    ASSERT_FALSE(issues.empty());
    EXPECT_EQ(issues[0].ToString(), "models/Tree.glb:/accessors/1: reaches beyond its buffer view or buffer");
}

}  // namespace

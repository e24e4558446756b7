// ModelReader: turns a glTF 2.0 binary file (.glb, as 3D editors export it) into a Mesh
// the renderer draws like any other. Every triangle primitive of every mesh node becomes
// a section, placed by its node's transform. The primitive's glTF material sets the
// renderer's material slot: a material named "N.NAME" draws with slot N, so a model can
// hold many colours of one slot; any other material, with its own index. The material's
// base colour (times any vertex colours) is the section's tint. Textures, skins and animation are not read: the game's
// models are flat-shaded and coloured by their materials.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentIssue.h"
#include "engine/render/Mesh.h"

namespace engine {

class ModelReader {
public:
    // Null when the file is not a usable model; every reason goes to `issues`, named by
    // `file` and the JSON pointer of the glTF field at fault where there is one.
    static std::shared_ptr<Mesh> Read(const std::string& bytes, const std::string& file,
                                      std::vector<ContentIssue>& issues);
};

}  // namespace engine

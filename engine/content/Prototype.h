// Prototype: a template or scene, parsed once into typed values, ready to be copied.
// Each component is held as a detached sample instance carrying the authored values;
// a copy makes the same objects and components and copies the authored fields from the
// samples, then points every reference inside the copy at the copy. No JSON is read
// when copying.
//
// Every scene object, transform and component of the prototype has a number (its
// node); references inside the prototype hold ObjectId{node, 1}, and copying maps each
// node to the id of the object made for it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class World;
class GameObject;
class Transform;

class Prototype {
public:
    // One authored field, at `offset` bytes from the instance seen as its own type.
    struct FieldCopy {
        const FieldInfo* field;
        std::ptrdiff_t offset;
    };
    struct ComponentPart {
        const TypeInfo* type = nullptr;
        std::unique_ptr<Component> sample;
        const void* sampleSelf = nullptr;  // the sample as a pointer to `type`
        std::uint32_t node = 0;
        bool enabled = true;  // behaviours only
        std::vector<FieldCopy> copies;
        std::vector<FieldCopy> remaps;  // authored fields that name objects of the copy
    };
    struct ObjectPart {
        std::string name;
        std::string tag = "Untagged";
        int layer = 0;
        bool active = true;
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1};
        int parent = -1;
        std::uint32_t node = 0;  // its transform is node + 1
        std::vector<int> children;
        std::vector<ComponentPart> components;
    };

    // Scene objects, every parent before its children.
    std::vector<ObjectPart> objects;
    std::vector<int> roots;
    std::uint32_t nodeCount = 0;

    // The object holding `sample` (the sample of one of its components), or -1.
    int ObjectOf(const Component& sample) const;
    // The object `path` leads to below `object` (`object` itself for an empty path), or -1:
    // child names joined by '/', the first child of a name at each step, as Transform::Find
    // goes at run time.
    int Find(int object, std::string_view path) const;
    // The object a local id names (the object, its transform or one of its components), or -1.
    int ObjectOfNode(std::uint32_t node) const;
    // The first component sample of type T on `object`, or null.
    template <class T>
    const T* ComponentOn(int object) const {
        for (const ComponentPart& c : objects[static_cast<std::size_t>(object)].components)
            if (auto* found = dynamic_cast<const T*>(c.sample.get())) return found;
        return nullptr;
    }

    // Makes the copy, each root under `parent` (or a root of the world when null) at its
    // authored local placement. Awake and OnEnable wait until every field is set.
    // Returns the first root.
    GameObject* Instantiate(World& world, Transform* parent) const;
};

}  // namespace engine

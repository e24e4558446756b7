/*
 * Answers lookups on a parsed prototype and copies it into a world. A copy makes two passes over
 * the parts inside one creation batch. The first makes the objects and components, copies their
 * authored fields and notes each new id under its node; the second rewrites references through
 * that table. The first pass needs parents to stand before their children in the list.
 */
#include "engine/content/Prototype.h"

#include <cstring>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

int Prototype::ObjectOf(const Component& sample) const {
    for (std::size_t i = 0; i < objects.size(); ++i)
        for (const ComponentPart& c : objects[i].components)
            if (c.sample.get() == &sample) return static_cast<int>(i);
    return -1;
}

int Prototype::ObjectOfNode(std::uint32_t node) const {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const ObjectPart& part = objects[i];
        // An object takes two nodes in a row, so for a part with node 4 both 4 and 5 lead here.
        if (node == part.node || node == part.node + 1) return static_cast<int>(i);
        for (const ComponentPart& c : part.components)
            if (c.node == node) return static_cast<int>(i);
    }
    return -1;
}

int Prototype::Find(int object, std::string_view path) const {
    int current = object;
    // Each turn takes one name off the front: "A/B" looks for A, then for B below it. A name
    // without a match sets current to -1, which ends the loop and becomes the result.
    while (current >= 0 && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        int next = -1;
        for (int child : objects[static_cast<std::size_t>(current)].children)
            if (objects[static_cast<std::size_t>(child)].name == head) {
                next = child;
                break;
            }
        current = next;
    }
    return current;
}

GameObject* Prototype::Instantiate(World& world, Transform* parent) const {
    // The one scratch table: node -> id of what was made for it.
    std::vector<ObjectId, PoolAllocator<ObjectId>> ids(nodeCount);
    auto made = [&](int object) -> GameObject& {
        return *static_cast<GameObject*>(world.Resolve(ids[objects[static_cast<std::size_t>(object)].node]));
    };
    GameObject* first = nullptr;
    {
        // The batch's scope closes after the second pass, so what it holds back starts with
        // references already pointing at the copy.
        World::CreationBatch batch(world);
        for (const ObjectPart& part : objects) {
            // The parent was made in an earlier turn, so its slot in ids is filled by now.
            Transform* under = part.parent < 0 ? parent : &made(part.parent).GetTransform();
            GameObject& object = world.CreateGameObject(part.name, under);
            if (!first) first = &object;
            // A new object is untagged, on layer 0, at the origin, unturned, at scale 1:
            // only what differs is set.
            if (object.Tag() != part.tag) object.SetTag(part.tag);
            if (part.layer != 0) object.SetLayer(part.layer);
            Transform& transform = object.GetTransform();
            transform.ReserveChildren(part.children.size());
            transform.SetLocalPosition(part.position);
            // Bit for bit, as the transform compares, so a zero's sign is kept.
            if (std::memcmp(&part.rotation, &transform.LocalRotation(), sizeof(glm::quat)) != 0)
                transform.SetLocalRotation(part.rotation);
            if (part.scale != glm::vec3(1)) transform.SetLocalScale(part.scale);
            if (!part.active) object.SetActive(false);
            ids[part.node] = object.Id();
            ids[part.node + 1] = transform.Id();
            for (const ComponentPart& c : part.components) {
                Component& component = c.type->addComponent(object);
                ids[c.node] = component.Id();
                // The offsets were measured from the instance seen as its registered type, so both
                // sides need that pointer; the Component pointer may be a different address.
                auto* self = static_cast<char*>(c.type->fromObject(component));
                auto* from = static_cast<const char*>(c.sampleSelf);
                for (const FieldCopy& f : c.copies) f.field->Copy(self + f.offset, from + f.offset);
                // The cast holds because the reader clears the flag for behaviours only.
                if (!c.enabled) static_cast<Behaviour&>(component).SetEnabled(false);
            }
        }
        // Every object exists now: point references at the copy.
        for (const ObjectPart& part : objects)
            for (const ComponentPart& c : part.components) {
                if (c.remaps.empty()) continue;
                auto* self = static_cast<char*>(c.type->fromObject(*world.Resolve(ids[c.node])));
                for (const FieldCopy& f : c.remaps) f.field->Remap(self + f.offset, ids.data());
            }
    }
    // Null when the prototype holds no objects.
    return first;
}

}  // namespace engine

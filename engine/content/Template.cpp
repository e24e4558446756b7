/*
 * Builds copies of a template's prototype and tests whether its root suits a reference.
 */
#include "engine/content/Template.h"

#include <stdexcept>

namespace engine {

GameObject& Template::Instantiate(World& world, Transform* parent) const {
    GameObject* root = _prototype.Instantiate(world, parent);
    // The result is returned as a reference, so a null root has to stop here.
    if (!root) throw std::logic_error("template '" + Path() + "' has no root object");
    return *root;
}

bool Template::RootAccepts(NodeFilter accepts) const {
    if (_prototype.roots.empty()) return false;
    const Prototype::ObjectPart& root = _prototype.objects[static_cast<std::size_t>(_prototype.roots.front())];
    // Neither kind has a component to sample, hence the null; components are tried only when both
    // fail.
    if (accepts(NodeKind::GameObject, nullptr) || accepts(NodeKind::Transform, nullptr)) return true;
    for (const auto& c : root.components)
        if (accepts(NodeKind::Component, c.sample.get())) return true;
    return false;
}

}  // namespace engine

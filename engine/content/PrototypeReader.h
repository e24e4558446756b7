// PrototypeReader: reads the scene objects of a template or scene file into a Prototype
// and resolves the references between them, by paths of object names from the top of
// the file with an optional component type ("Level/Chargers/Charger1:Charger").
#pragma once
#include <string>
#include <vector>

#include "engine/content/Prototype.h"
#include "engine/content/ReadContext.h"

namespace engine {

class PrototypeReader final : public ObjectScope {
public:
    PrototypeReader(ReadContext& context, Prototype& prototype, bool scene)
        : _context(context), _prototype(prototype), _scene(scene) {}

    // One scene object and everything below it, at the context's current pointer.
    void ReadObject(const Json& value, int parent);
    // Resolves every reference read so far; false when one did not resolve.
    bool ResolveReferences();

    void AddReference(PendingReference reference) override { _pending.push_back(std::move(reference)); }
    const Object* Sample(ObjectId id) const override;
    const Prototype& Parsed() const override { return _prototype; }
    bool IsScene() const override { return _scene; }

private:
    struct Node {
        NodeKind kind;
        int object;
        int component;  // -1 for the object and its transform
    };
    void ReadTransform(const Json& value, int object);
    void ReadComponent(const Json& value, int object);
    bool Resolve(const PendingReference& reference);
    // The scene object a path of names leads to, or -1 after reporting why.
    int FindObject(const PendingReference& reference, const std::string& path);
    std::string TypeNameOf(const Node& node) const;
    const TypeInfo& TypeOf(const Node& node) const;

    ReadContext& _context;
    Prototype& _prototype;
    bool _scene;
    std::vector<Node> _nodes;
    std::vector<PendingReference> _pending;
};

}  // namespace engine

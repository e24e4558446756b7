/*
 * Walks scene objects depth first, appends them to the prototype's flat lists and numbers each
 * object, transform and component. References met on the way are queued as text, since a path may
 * name an object further down the file. Once the roots are read, ResolveReferences turns each
 * queued path into a node and hands it to the field's setter. The node table and the prototype's
 * node count must grow together, because a node number is also its index in the table. Problems
 * are reported to the context, and reading goes on where it can.
 */
#include "engine/content/PrototypeReader.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Dereferences the lookup unchecked, so the types asked for here, GameObject and Transform, must
// be registered before references are resolved.
const TypeInfo& Registered(std::type_index type) { return *TypeRegistry::Global().Find(type); }

// Keeps empty parts, so that FindObject can report them: "A//B" gives "A", "" and "B", and an
// empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

// --- reading -------------------------------------------------------------------

void PrototypeReader::ReadObject(const Json& value, int parent) {
    // Refused before anything is appended, so a bad entry uses up no index and no node.
    if (!value.is_object()) {
        _context.Error("expected a scene object {\"name\": ..., ...}, found " +
                       std::string(value.is_array() ? "a list" : "a value"));
        return;
    }
    const int index = static_cast<int>(_prototype.objects.size());
    _prototype.objects.emplace_back();
    // Looks the part up anew at each use: reading children appends to the same vector, which may
    // move its elements and would leave a held reference dangling.
    auto part = [&]() -> Prototype::ObjectPart& { return _prototype.objects[static_cast<std::size_t>(index)]; };
    part().parent = parent;
    part().node = _prototype.nodeCount;
    // The object and its transform take two nodes, and _nodes gets two entries to match. If the
    // first object has 0 and 1 and its "children" key is read first, one childless, componentless
    // child gets 2 and 3, and the parent's first component gets 4.
    _prototype.nodeCount += 2;
    _nodes.push_back({NodeKind::GameObject, index, -1});
    _nodes.push_back({NodeKind::Transform, index, -1});
    if (parent < 0)
        _prototype.roots.push_back(index);
    else
        _prototype.objects[static_cast<std::size_t>(parent)].children.push_back(index);

    // Reported without stopping, so the other keys of the object are still checked in the same
    // run.
    if (!value.contains("name")) {
        auto step = _context.Enter("name");
        _context.Error("missing required key 'name' of a scene object");
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        auto step = _context.Enter(key);
        if (key == "name") {
            _context.ReadString(it.value(), part().name);
        } else if (key == "tag") {
            _context.ReadString(it.value(), part().tag);
        } else if (key == "layer") {
            // ReadInteger may write its result even when it refuses the value, so the number goes
            // through a local and reaches the part only on success.
            std::int64_t layer = 0;
            if (_context.ReadInteger(it.value(), 0, 31, layer)) part().layer = static_cast<int>(layer);
        } else if (key == "active") {
            _context.ReadBool(it.value(), part().active);
        } else if (key == "transform") {
            ReadTransform(it.value(), index);
        } else if (key == "components") {
            std::size_t count = 0;
            if (!_context.BeginList(it.value(), count)) continue;
            for (std::size_t i = 0; i < count; ++i) {
                auto element = _context.Enter(i);
                ReadComponent(it.value()[i], index);
            }
        } else if (key == "children") {
            std::size_t count = 0;
            if (!_context.BeginList(it.value(), count)) continue;
            for (std::size_t i = 0; i < count; ++i) {
                auto element = _context.Enter(i);
                // The parent was appended before this call, which gives the order Instantiate
                // relies on: every parent ahead of its children.
                ReadObject(it.value()[i], index);
            }
        } else {
            _context.Error("unknown key '" + key +
                           "' of a scene object (name, tag, layer, active, transform, components, children)");
        }
    }
}

void PrototypeReader::ReadTransform(const Json& value, int object) {
    if (!value.is_object()) {
        _context.Error("expected {\"position\": [x, y, z], \"rotation\": [x, y, z], \"scale\": [x, y, z]}");
        return;
    }
    // Holding a reference is fine here, since nothing in this method appends an object.
    Prototype::ObjectPart& part = _prototype.objects[static_cast<std::size_t>(object)];
    // Keys that are absent leave the part's defaults: the origin, no rotation and scale 1.
    for (auto it = value.begin(); it != value.end(); ++it) {
        auto step = _context.Enter(it.key());
        if (it.key() == "position") {
            _context.ReadFloats(it.value(), &part.position[0], 3);
        } else if (it.key() == "rotation") {
            _context.ReadRotation(it.value(), part.rotation);
        } else if (it.key() == "scale") {
            _context.ReadFloats(it.value(), &part.scale[0], 3);
        } else {
            _context.Error("unknown key '" + it.key() + "' of a transform (position, rotation, scale)");
        }
    }
}

void PrototypeReader::ReadComponent(const Json& value, int object) {
    if (!value.is_object()) {
        _context.Error("expected a component {\"$type\": NAME, fields...}");
        return;
    }
    // Everything that can refuse the component happens in this block, before a part or a node is
    // made for it. The block also ends the "$type" step, so later errors point at the component
    // again.
    const TypeInfo* type = nullptr;
    {
        auto step = _context.Enter("$type");
        std::string name;
        if (!value.contains("$type")) {
            _context.Error("missing required key '$type' of a component");
            return;
        }
        if (!_context.ReadString(value["$type"], name)) return;
        type = TypeRegistry::Global().Find(name);
        if (!type) {
            _context.Error("unknown component type '" + name + "'");
            return;
        }
        // The object already owns a transform with its own node; a component part would stand for
        // a second one.
        if (type->type == typeid(Transform)) {
            _context.Error("every scene object has its Transform; set it with the object's \"transform\" key");
            return;
        }
        if (!type->makeComponent) {
            // A type with fromObject is some kind of component that can't be made by itself; one
            // without it is no component at all.
            _context.Error(name + (type->fromObject ? " is abstract" : " is not a component type"));
            return;
        }
    }
    // This list and the part below are held by reference, so no object or component may be
    // appended until the method ends.
    auto& components = _prototype.objects[static_cast<std::size_t>(object)].components;
    Prototype::ComponentPart& part = components.emplace_back();
    part.type = type;
    part.sample = type->makeComponent();
    // Fields are read through a pointer to the registered type, whose address may differ from that
    // of the Component base.
    void* self = type->fromObject(*part.sample);
    part.sampleSelf = self;
    part.node = _prototype.nodeCount++;
    _nodes.push_back({NodeKind::Component, object, static_cast<int>(components.size() - 1)});

    if (value.contains("$enabled")) {
        auto step = _context.Enter("$enabled");
        // The flag stays true for anything but a behaviour, which lets Instantiate cast to
        // Behaviour whenever it is false.
        if (!dynamic_cast<Behaviour*>(part.sample.get()))
            _context.Error(type->name + " is not a behaviour and has no enabled flag");
        else
            _context.ReadBool(value["$enabled"], part.enabled);
    }
    std::vector<AuthoredField> authored;
    // Fills the sample in place and lists the fields that were authored. The two reserved keys
    // were handled above and would otherwise be reported as unknown fields.
    _context.ReadFields(value, *type, self, {"$type", "$enabled"}, &authored);
    for (const AuthoredField& f : authored) {
        // A distance from the start of the sample fits any other instance of the type: a field
        // found 24 bytes into the sample is 24 bytes into the copy.
        Prototype::FieldCopy copy{f.field, static_cast<char*>(f.at) - static_cast<char*>(self)};
        part.copies.push_back(copy);
        // Only fields whose reading queued a reference need the second pass of Instantiate; the
        // others are finished once copied.
        if (f.holdsReferences) part.remaps.push_back(copy);
    }
}

// --- references ----------------------------------------------------------------

const Object* PrototypeReader::Sample(ObjectId id) const {
    // Ids from outside this prototype's table give null, and so do objects and transforms, which
    // have no sample instance.
    if (id.index >= _nodes.size()) return nullptr;
    const Node& node = _nodes[id.index];
    if (node.kind != NodeKind::Component) return nullptr;
    return _prototype.objects[static_cast<std::size_t>(node.object)]
        .components[static_cast<std::size_t>(node.component)]
        .sample.get();
}

const TypeInfo& PrototypeReader::TypeOf(const Node& node) const {
    switch (node.kind) {
        case NodeKind::GameObject:
            return Registered(typeid(GameObject));
        case NodeKind::Transform:
            return Registered(typeid(Transform));
        case NodeKind::Component:
            break;
    }
    return *_prototype.objects[static_cast<std::size_t>(node.object)]
                .components[static_cast<std::size_t>(node.component)]
                .type;
}

std::string PrototypeReader::TypeNameOf(const Node& node) const { return TypeOf(node).name; }

bool PrototypeReader::ResolveReferences() {
    bool ok = true;
    // Resolve stands before the && so that it runs for each reference even after a failure, and
    // one run reports them all.
    for (const PendingReference& reference : _pending) ok = Resolve(reference) && ok;
    // Emptied so that a second call doesn't report or set the same references again.
    _pending.clear();
    return ok;
}

// Stricter than Prototype::Find, which takes the first child of a name: here each name must match
// exactly one candidate. For "A/B", A is sought among the roots and B among A's children; two
// children named B make the reference ambiguous.
int PrototypeReader::FindObject(const PendingReference& reference, const std::string& path) {
    std::vector<std::string> names = Split(path, '/');
    const std::vector<int>* candidates = &_prototype.roots;
    std::string walked;
    int found = -1;
    for (const std::string& name : names) {
        // Catches an empty path and a leading, doubled or trailing slash, since Split keeps the
        // empty parts.
        if (name.empty()) {
            _context.ErrorAt(reference.pointer,
                             fmt::format("malformed reference '{}': empty name between '/'", reference.path));
            return -1;
        }
        int match = -1, matches = 0;
        for (int candidate : *candidates)
            if (_prototype.objects[static_cast<std::size_t>(candidate)].name == name) {
                // Keeps the first match but goes on counting, because the error below states how
                // many there are.
                if (matches++ == 0) match = candidate;
            }
        std::string where = walked.empty() ? "at the top of this file" : "under '" + walked + "'";
        if (matches == 0) {
            _context.ErrorAt(reference.pointer, fmt::format("unresolved reference '{}': no object named '{}' {}",
                                                            reference.path, name, where));
            return -1;
        }
        if (matches > 1) {
            _context.ErrorAt(
                reference.pointer,
                fmt::format("ambiguous reference '{}': {} objects named '{}' {}; names on a path must be unique",
                            reference.path, matches, name, where));
            return -1;
        }
        found = match;
        walked += (walked.empty() ? "" : "/") + name;
        // The next name is looked for one level down. The pointer stays good because resolving
        // adds no objects.
        candidates = &_prototype.objects[static_cast<std::size_t>(match)].children;
    }
    return found;
}

bool PrototypeReader::Resolve(const PendingReference& reference) {
    const std::string& text = reference.path;
    std::size_t colon = text.find(':');
    // "A/B:T" splits into the path "A/B" and the type name "T". Without a colon the position is
    // npos, and the whole text is the path.
    std::string path = text.substr(0, colon);
    const TypeInfo* selector = nullptr;
    if (colon != std::string::npos) {
        std::string name = text.substr(colon + 1);
        selector = TypeRegistry::Global().Find(name);
        if (!selector) {
            _context.ErrorAt(reference.pointer,
                             fmt::format("unresolved reference '{}': unknown type '{}'", text, name));
            return false;
        }
    }
    int object = FindObject(reference, path);
    if (object < 0) return false;
    const Prototype::ObjectPart& part = _prototype.objects[static_cast<std::size_t>(object)];
    const std::string wanted = TypeRegistry::Global().NameOf(reference.wanted);

    // The nodes of this object the reference may mean: the object itself, its transform
    // and its components, narrowed by the selector, or else by what the field accepts.
    std::vector<std::uint32_t> options;
    auto consider = [&](std::uint32_t node) {
        const Node& n = _nodes[node];
        // A selector is matched by type alone, derived types included; whether the field takes the
        // result is tested further down.
        if (selector ? TypeOf(n).IsA(*selector) : reference.accepts(n.kind, Sample(ObjectId{node, 1})))
            options.push_back(node);
    };
    // Without a selector, a field that accepts a game object gets the object itself, so its
    // components can't make the reference ambiguous. Otherwise the transform and the components
    // compete.
    if (selector || !reference.accepts(NodeKind::GameObject, nullptr)) {
        consider(part.node + 1);
        for (const auto& c : part.components) consider(c.node);
        // The object itself joins when its type fits the selector too, as with one that names
        // GameObject.
        if (selector && TypeOf(_nodes[part.node]).IsA(*selector)) options.insert(options.begin(), part.node);
    } else {
        options.push_back(part.node);
    }
    const std::string what = selector ? selector->name : wanted;
    if (options.empty()) {
        _context.ErrorAt(reference.pointer, fmt::format("unresolved reference '{}': '{}' has no {}", text, path, what));
        return false;
    }
    if (options.size() > 1) {
        _context.ErrorAt(reference.pointer,
                         fmt::format("ambiguous reference '{}': '{}' has {} components that are a {}{}", text, path,
                                     options.size(), what, selector ? "" : "; name one as 'Path:Type'"));
        return false;
    }
    const std::uint32_t node = options.front();
    const Node& chosen = _nodes[node];
    // Matters when a selector was given: it may pick a component of a type the field can't hold.
    // Options found without one have already passed this test.
    if (!reference.accepts(chosen.kind, Sample(ObjectId{node, 1}))) {
        _context.ErrorAt(reference.pointer,
                         fmt::format("'{}' is a {}; this field needs a {}", text, TypeNameOf(chosen), wanted));
        return false;
    }
    // Comes after the choice of node, because the method must exist on the type actually chosen.
    // The error points at the method's own place in the file.
    if (!reference.method.empty() && !TypeOf(chosen).FindMethod(reference.method)) {
        _context.ErrorAt(reference.methodPointer,
                         fmt::format("{} has no method '{}' for callbacks (TypeBuilder::Method)", TypeNameOf(chosen),
                                     reference.method));
        return false;
    }
    // The field now holds a node number in the form of an id; Instantiate later replaces it with
    // the id of the object made for that node.
    reference.set(ObjectId{node, 1});
    return true;
}

}  // namespace engine

// TemplateRef<T>: an authored reference to a template whose root carries a T (a
// component type, or GameObject for any template). Loading checks that the root has
// one; Instantiate makes a copy and returns the copy's T.
#pragma once
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/content/FieldCodec.h"
#include "engine/content/Template.h"

namespace engine {

template <class T>
class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(std::nullptr_t) {}
    explicit TemplateRef(std::shared_ptr<const Template> source) : _template(std::move(source)) {}

    // A copy under `parent` (a root of the world when null) at the template's local
    // placement; returns its root's T, null when the root has none.
    T* Instantiate(World& world, Transform* parent = nullptr) const {
        return Source().template Instantiate<T>(world, parent);
    }
    T* Instantiate(Transform& parent) const { return Instantiate(parent.GetWorld(), &parent); }

    const Template* Get() const { return _template.get(); }
    explicit operator bool() const { return _template != nullptr; }
    std::string Path() const { return _template ? _template->Path() : std::string{}; }
    bool operator==(const TemplateRef& other) const { return _template == other._template; }

private:
    const Template& Source() const {
        if (!_template) throw std::logic_error("TemplateRef: no template set");
        return *_template;
    }
    std::shared_ptr<const Template> _template;
};

template <class T>
struct FieldCodec<TemplateRef<T>> {
    static void Read(const Json& value, TemplateRef<T>& out, ReadContext& context) {
        out = TemplateRef<T>(context.ReadTemplateRef(value, &FieldCodec<Ref<T>>::Accepts, typeid(T)));
    }
    static void Remap(TemplateRef<T>&, const ObjectId*) {}
};

}  // namespace engine

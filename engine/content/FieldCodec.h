// FieldCodec<V>: how a field of C++ type V is read from its authored JSON value and how
// its references are pointed at a new copy of a template. Supported: bool, integers,
// float, double, std::string, SharedString, glm vectors (colours are glm::vec4), glm::quat
// (Euler degrees), enums, std::vector of any of these (PooledVector too), Ref<T>,
// CallbackList, registered records, and (in their own headers) AssetRef<T> and
// TemplateRef<T>. Copying is plain assignment: the fields of a component that templates
// copy often hold their lists as PooledVector and long text as SharedString, so a copy
// does not go to the heap for them.
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/ReadContext.h"
#include "engine/core/CallbackList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SharedString.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

template <class>
inline constexpr bool kUnsupportedField = false;

// Scalars, enums and records.
template <class V>
struct FieldCodec {
    static void Read(const Json& value, V& out, ReadContext& context) {
        if constexpr (std::is_same_v<V, bool>) {
            context.ReadBool(value, out);
        } else if constexpr (std::is_enum_v<V>) {
            using U = std::underlying_type_t<V>;
            std::int64_t raw = 0;
            if (context.ReadEnum(value, typeid(V), Min<U>(), Max<U>(), raw)) out = static_cast<V>(raw);
        } else if constexpr (std::is_integral_v<V>) {
            std::int64_t raw = 0;
            if (context.ReadInteger(value, Min<V>(), Max<V>(), raw)) out = static_cast<V>(raw);
        } else if constexpr (std::is_floating_point_v<V>) {
            double raw = 0;
            if (context.ReadNumber(value, std::is_same_v<V, float>, raw)) out = static_cast<V>(raw);
        } else if constexpr (std::is_class_v<V>) {
            context.ReadRecord(value, typeid(V), &out);
        } else {
            static_assert(kUnsupportedField<V>, "this field type cannot be authored");
        }
    }
    static void Remap(V& value, const ObjectId* ids) {
        if constexpr (std::is_class_v<V>) {
            static const TypeInfo& type = RecordType(typeid(V));
            RemapRecord(type, &value, ids);
        }
    }

private:
    template <class I>
    static constexpr std::int64_t Min() {
        return static_cast<std::int64_t>(std::numeric_limits<I>::min());
    }
    template <class I>
    static constexpr std::int64_t Max() {
        if constexpr (sizeof(I) >= sizeof(std::int64_t)) return std::numeric_limits<std::int64_t>::max();
        return static_cast<std::int64_t>(std::numeric_limits<I>::max());
    }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const Json& value, std::string& out, ReadContext& context) { context.ReadString(value, out); }
    static void Remap(std::string&, const ObjectId*) {}
};

template <>
struct FieldCodec<SharedString> {
    static void Read(const Json& value, SharedString& out, ReadContext& context) {
        std::string text;
        if (context.ReadString(value, text)) out = std::move(text);
    }
    static void Remap(SharedString&, const ObjectId*) {}
};

template <glm::length_t L, glm::qualifier Q>
struct FieldCodec<glm::vec<L, float, Q>> {
    static void Read(const Json& value, glm::vec<L, float, Q>& out, ReadContext& context) {
        glm::vec<L, float, Q> v;
        if (context.ReadFloats(value, &v[0], L)) out = v;
    }
    static void Remap(glm::vec<L, float, Q>&, const ObjectId*) {}
};

template <glm::qualifier Q>
struct FieldCodec<glm::qua<float, Q>> {
    static void Read(const Json& value, glm::qua<float, Q>& out, ReadContext& context) {
        glm::quat q;
        if (context.ReadRotation(value, q)) out = q;
    }
    static void Remap(glm::qua<float, Q>&, const ObjectId*) {}
};

template <class X, class Allocator>
struct FieldCodec<std::vector<X, Allocator>> {
    static void Read(const Json& value, std::vector<X, Allocator>& out, ReadContext& context) {
        std::size_t count = 0;
        if (!context.BeginList(value, count)) return;
        // Sized first: references read into elements are set later, in place.
        out.clear();
        out.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            auto step = context.Enter(i);
            if constexpr (std::is_same_v<X, bool>) {
                bool element = false;
                FieldCodec<bool>::Read(context.Element(value, i), element, context);
                out[i] = element;
            } else {
                FieldCodec<X>::Read(context.Element(value, i), out[i], context);
            }
        }
    }
    static void Remap(std::vector<X, Allocator>& value, const ObjectId* ids) {
        if constexpr (!std::is_same_v<X, bool>)
            for (X& element : value) FieldCodec<X>::Remap(element, ids);
    }
};

// A scene object or component inside the same template or scene.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const Json& value, Ref<T>& out, ReadContext& context) {
        context.ReadObjectRef(value, &Accepts, typeid(T), [&out](ObjectId id) { out = Ref<T>::FromId(id); });
    }
    static void Remap(Ref<T>& value, const ObjectId* ids) {
        if (!value.Id().IsNone()) value = Ref<T>::FromId(ids[value.Id().index]);
    }
    static bool Accepts(NodeKind kind, const Object* sample) {
        switch (kind) {
            case NodeKind::GameObject:
                return std::is_base_of_v<T, GameObject>;
            case NodeKind::Transform:
                return std::is_base_of_v<T, Transform>;
            case NodeKind::Component:
                return dynamic_cast<const T*>(sample) != nullptr;
        }
        return false;
    }
};

template <>
struct FieldCodec<CallbackList> {
    static void Read(const Json& value, CallbackList& out, ReadContext& context) {
        context.ReadCallbackList(value, out);
    }
    static void Remap(CallbackList& value, const ObjectId* ids) {
        for (CallbackList::Entry& entry : value.Entries())
            if (!entry.target.Id().IsNone()) entry.target = Ref<Object>::FromId(ids[entry.target.Id().index]);
    }
};

template <class T, class V>
class MemberField final : public FieldInfo {
public:
    MemberField(std::string name, V T::*member) : FieldInfo(std::move(name)), _member(member) {}

    void Read(const Json& value, void* object, ReadContext& context) const override {
        FieldCodec<V>::Read(value, static_cast<T*>(object)->*_member, context);
    }
    void Copy(void* to, const void* from) const override {
        static_cast<T*>(to)->*_member = static_cast<const T*>(from)->*_member;
    }
    void Remap(void* object, const ObjectId* ids) const override {
        FieldCodec<V>::Remap(static_cast<T*>(object)->*_member, ids);
    }

private:
    V T::*_member;
};

}  // namespace engine

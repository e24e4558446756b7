// AnimatableProperties: the component properties that clips may key, by type name and
// property name. Types register their properties once at start-up, next to the type:
//
//   AnimatableProperties::Global().Float<Car>("Car", "CarSpeed", &Car::CarSpeed);
//
// Afterwards the table is only read.
#pragma once
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace engine {

class AnimatableProperties {
public:
    struct Binding {
        std::function<Object*(GameObject&)> find;  // the component on an object, or null
        std::function<void(Object&, const glm::vec4&)> set;
        std::type_index owner = typeid(void);
    };

    static AnimatableProperties& Global();

    template <class T>
    void Float(const std::string& type, const std::string& property, float T::*member) {
        Custom<T>(type, property, [member](T& t, const glm::vec4& v) { t.*member = v.x; });
    }
    template <class T>
    void Vector3(const std::string& type, const std::string& property, glm::vec3 T::*member) {
        Custom<T>(type, property, [member](T& t, const glm::vec4& v) { t.*member = glm::vec3(v); });
    }
    template <class T>
    void Vector4(const std::string& type, const std::string& property, glm::vec4 T::*member) {
        Custom<T>(type, property, [member](T& t, const glm::vec4& v) { t.*member = v; });
    }
    // Any setter taking (T&, const glm::vec4&).
    // Registering again for the same type replaces the setter; the same name for another
    // type is refused, since clips name the type and would reach the wrong component.
    template <class T, class F>
    void Custom(const std::string& type, const std::string& property, F setter) {
        auto key = std::make_pair(type, property);
        if (auto it = _bindings.find(key); it != _bindings.end() && it->second.owner != std::type_index(typeid(T)))
            throw std::logic_error("animatable property " + type + "." + property +
                                   " is already registered for another type");
        _bindings[key] = Binding{[](GameObject& g) -> Object* { return g.GetComponent<T>(); },
                                 [setter](Object& o, const glm::vec4& v) { setter(static_cast<T&>(o), v); },
                                 std::type_index(typeid(T))};
    }

    // Null when nothing is registered under that name.
    const Binding* Find(std::string_view type, std::string_view property) const;

private:
    std::map<std::pair<std::string, std::string>, Binding, std::less<>> _bindings;
};

}  // namespace engine

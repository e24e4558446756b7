// Extension: the game's static helper library. Delayed tasks (Run), short currency
// texts such as 1.5K (FormatNumberText), in-place shuffling with the shared random
// generator (Shuffle), wall-clock seconds (TotalSeconds), and small list, random,
// hierarchy, debugging and vector helpers. It keeps no state but the NumberAbbrs table.
//
// The random helpers draw from the shared generator of the world current on the
// calling thread, so every draw advances the same sequence as the rest of the game.
//
// One class, its implementation in a file per purpose: ExtensionTasks.cpp (delayed
// tasks, destroying children), ExtensionText.cpp (numbers and time), ExtensionRandom.cpp,
// ExtensionRenderers.cpp (material overrides), ExtensionNavMesh.cpp (nav-mesh points,
// particles, cameras) and ExtensionVectors.cpp; the templates are at the end of this file.
//
// The renderer, particle, nav-mesh and camera helpers work on engine/render property
// blocks, the engine/effects ParticleSystem, the world's engine/navigation NavMesh and
// the engine/cameras VirtualCamera.
//
// Depends on: engine/core (Behaviour, Routine, Random, World, Transform, DateTime, Log),
// engine/render, engine/effects, engine/navigation, engine/cameras, GLM, fmt,
// NumberCulture, Vector3Axis.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/DateTime.h"
#include "engine/core/Random.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Color.h"
#include "game/util/Vector3Axis.h"

namespace engine {
class Behaviour;
class Renderer;
class Transform;
class Renderer;
class NavMeshData;
class VirtualCamera;
}  // namespace engine

namespace game {

class Extension {
public:
    Extension() = delete;

    // A deferred task: no arguments, no result. Bind an object's method with a lambda.
    using Task = std::function<void()>;

    struct NumberAbbr {
        std::int32_t Divisor;
        const char* Abbreviation;
    };
    // Searched in this order by FormatNumberText, so the largest divisor comes first.
    static constexpr std::array<NumberAbbr, 3> NumberAbbrs{{{1000000000, "B"}, {1000000, "M"}, {1000, "K"}}};

    // --- delayed tasks ------------------------------------------------------

    // Runs `task` once, `delay` seconds of scaled game time from now, on a routine of
    // `behaviour`; never inside this call, not even for a delay of 0 or less (it runs
    // at the next frame then). The task is dropped if the behaviour ends first.
    static void Run(engine::Behaviour& behaviour, float delay, Task task);

    // --- numbers and time ---------------------------------------------------

    // 999 -> "999", 1500 -> "1.5K", 1234567 -> "1.23M": the first abbreviation whose
    // divisor fits, then the quotient with at most two decimals.
    static std::string FormatNumberText(std::int32_t number);
    // As above; below 1000 the value is rounded up to a whole number (12.1 -> "13").
    static std::string FormatNumberText(float number);

    // Seconds since 1970-01-01 00:00:00 (negative before it).
    static double TotalSeconds(engine::DateTime dateTime);

    // Linear mapping of [from1, to1] onto [from2, to2], without clamping.
    static float Remap(float value, float from1, float to1, float from2, float to2);

    // --- lists and random ---------------------------------------------------

    // Forward Fisher-Yates in place: exactly n - 1 draws for n >= 2, none below.
    template <class List>
    static void Shuffle(List& ts);

    // A copy of `list` with, for each value of `excludes` in turn, the first equal
    // element removed.
    template <class T>
    static std::vector<T> CopyExcluding(const std::vector<T>& list, const std::vector<T>& excludes);

    // A random integer of start..end (both included) that is not in `exclude`.
    // Throws std::invalid_argument when no candidate is left.
    static int RandomIndex(int start, int end, const std::vector<int>& exclude);

    // A random element; with `removeElement` the first element equal to it leaves the
    // list. An empty list gives T's empty value and draws nothing.
    template <class T>
    static T RandomElement(std::vector<T>& list, bool removeElement = true);

    // --- scene objects ------------------------------------------------------

    // Destroys (at the end of the frame) every child from the last down to index `keep`.
    static void DestroyChildren(engine::Transform& transform, int keep = 0);

    // --- renderers and effects ---------------------------------------------

    // Override one material property on one renderer's material slot: the slot's
    // current overrides are read into a new block, the one value is set, and the block
    // is written back, so other overrides stay and the shared material never changes.
    // A slot without a material throws std::out_of_range naming the renderer's object.
    static void SetFloat(engine::Renderer& renderer, int nameID, float value, int materialIndex = 0);
    static void SetFloat(engine::Renderer& renderer, std::string_view name, float value, int materialIndex = 0);
    static void SetColor(engine::Renderer& renderer, std::string_view name, const engine::Color& color,
                         int materialIndex = 0);
    static void SetVector(engine::Renderer& renderer, std::string_view name, const glm::vec4& vector,
                          int materialIndex = 0);

    // One constant start colour for every new particle.
    static void SetStartColor(engine::ParticleSystem::MainModule& mainModule, const engine::Color& color);

    // --- nav mesh and cameras -----------------------------------------------

    // A random walkable point: x and z drawn once inside the data's source bounds (less
    // `padding` on each side), then the nearest nav-mesh position of the current world
    // within the bounds' x-y diagonal. False, with the error "Random position not
    // found!", when there is none or `tryCount` is below 1; `randomPos` then holds the
    // failed sample's position (zero).
    static bool GetRandomPoint(const engine::NavMeshData& navMeshData, glm::vec3& randomPos, float padding = 0.0f,
                               int tryCount = 5);
    // The nearest nav-mesh position of the current world within `maxDistance`. False,
    // with the error "No position found on navmesh!", when there is none or `tryCount`
    // is below 1; `closestPoint` then holds the failed sample's position (zero).
    static bool ClosestPointOnNavmesh(const glm::vec3& position, float maxDistance, glm::vec3& closestPoint,
                                      int tryCount = 5);

    // The transposer's X, Y and Z damping.
    static void SetTransposerDamping(engine::VirtualCamera& vcam, const glm::vec3& damping);

    // --- debugging ----------------------------------------------------------

    // "{key=value,key=value}" in the dictionary's order; a null value writes as "".
    template <class Map>
    static std::string ToDebugString(const Map& dictionary);

    // --- vectors (each returns a new vector) --------------------------------

    static glm::vec3 OverrideX(glm::vec3 vector, float x) { return {x, vector.y, vector.z}; }
    static glm::vec3 OverrideY(glm::vec3 vector, float y) { return {vector.x, y, vector.z}; }
    static glm::vec3 OverrideZ(glm::vec3 vector, float z) { return {vector.x, vector.y, z}; }
    static glm::vec3 OverrideXY(glm::vec3 vector, float x, float y) { return {x, y, vector.z}; }
    static glm::vec3 OverrideXZ(glm::vec3 vector, float x, float z) { return {x, vector.y, z}; }
    static glm::vec3 AddX(glm::vec3 vector, float x) { return {vector.x + x, vector.y, vector.z}; }
    static glm::vec3 AddY(glm::vec3 vector, float y) { return {vector.x, vector.y + y, vector.z}; }
    static glm::vec3 AddZ(glm::vec3 vector, float z) { return {vector.x, vector.y, vector.z + z}; }
    static glm::vec3 MultiplyX(glm::vec3 vector, float x) { return {vector.x * x, vector.y, vector.z}; }
    static glm::vec3 MultiplyY(glm::vec3 vector, float y) { return {vector.x, vector.y * y, vector.z}; }
    static glm::vec3 MultiplyZ(glm::vec3 vector, float z) { return {vector.x, vector.y, vector.z * z}; }
    static glm::vec2 OverrideX(glm::vec2 vector, float x) { return {x, vector.y}; }
    static glm::vec2 OverrideY(glm::vec2 vector, float y) { return {vector.x, y}; }
    static glm::vec2 AddX(glm::vec2 vector, float x) { return {vector.x + x, vector.y}; }
    static glm::vec2 AddY(glm::vec2 vector, float y) { return {vector.x, vector.y + y}; }
    // The 2D multiplies are spelled without the "t", unlike the 3D ones.
    static glm::vec2 MuliplyX(glm::vec2 vector, float x) { return {vector.x * x, vector.y}; }
    static glm::vec2 MuliplyY(glm::vec2 vector, float y) { return {vector.x, vector.y * y}; }

    // Adds `addVector` to the two axes named by `axes` (XY, XZ or YZ). Any other value
    // logs a warning and gives the zero vector.
    static glm::vec3 Add(glm::vec3 vector, glm::vec2 addVector, Vector3Axis axes = Vector3Axis::XY);

private:
    static engine::Random& SharedRandom();

    template <class V>
    static std::string DebugText(const V& value);
};

// --- templates ---------------------------------------------------------------

template <class List>
void Extension::Shuffle(List& ts) {
    if (ts.size() < 2) return;  // nothing to shuffle, and nothing drawn
    engine::Random& random = SharedRandom();
    const int n = static_cast<int>(ts.size());
    for (int i = 0; i <= n - 2; ++i) {
        const int j = random.Range(i, n);
        using std::swap;
        swap(ts[static_cast<std::size_t>(i)], ts[static_cast<std::size_t>(j)]);
    }
}

template <class T>
std::vector<T> Extension::CopyExcluding(const std::vector<T>& list, const std::vector<T>& excludes) {
    std::vector<T> copy = list;
    for (const T& value : excludes)
        if (auto it = std::find(copy.begin(), copy.end(), value); it != copy.end()) copy.erase(it);
    return copy;
}

template <class T>
T Extension::RandomElement(std::vector<T>& list, bool removeElement) {
    if (list.empty()) return T{};
    const int p = SharedRandom().Range(0, static_cast<int>(list.size()));
    T element = list[static_cast<std::size_t>(p)];
    if (removeElement) list.erase(std::find(list.begin(), list.end(), element));
    return element;
}

template <class Map>
std::string Extension::ToDebugString(const Map& dictionary) {
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : dictionary) {
        if (!first) text += ',';
        first = false;
        text += DebugText(key);
        text += '=';
        text += DebugText(value);
    }
    return text + "}";
}

template <class V>
std::string Extension::DebugText(const V& value) {
    if constexpr (std::is_same_v<V, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        if constexpr (std::is_pointer_v<V>)
            if (value == nullptr) return {};
        return std::string(std::string_view(value));
    } else if constexpr (std::is_pointer_v<V>) {
        return value ? DebugText(*value) : std::string();
    } else if constexpr (requires {
                             value.has_value();
                             *value;
                         }) {
        return value.has_value() ? DebugText(*value) : std::string();
    } else {
        return fmt::format("{}", value);
    }
}

}  // namespace game

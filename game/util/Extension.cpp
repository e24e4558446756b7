/*
 * Implements the game's static helpers: delayed calls, short number texts, random picks, child
 * destruction, and small operations on renderers, the nav mesh and cameras. Both FormatNumberText
 * overloads choose an abbreviation by magnitude and hand the signed quotient to
 * FormatUpToTwoDecimals, which works on decimal digits as text; smaller numbers are written whole
 * through IntegerText. RandomIndex and GetRandomPoint draw through SharedRandom, so they advance
 * one shared sequence and need a world current on the calling thread. The material setters go
 * through OverrideProperty, which reads a slot's block, changes one property and writes it back.
 */
#include "game/util/Extension.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/RealChars.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/util/NumberCulture.h"

namespace game {

namespace {

// The parameters are taken by value because a coroutine copies them into its own frame; a
// reference to the caller's task could dangle by the time the wait ends.
engine::Routine RunAfter(float delay, Extension::Task task) {
    co_await engine::Wait{delay};
    task();
}

// The 64-bit parameter keeps the negation in range even for the lowest 32-bit value, which becomes
// the culture's sign followed by 2147483648.
std::string IntegerText(std::int64_t number, const NumberCulture& culture) {
    return number < 0 ? culture.NegativeSign + std::to_string(-number) : std::to_string(number);
}

// Adds one to a string of decimal digits; returns true when it grew a digit ("99" -> "100").
bool IncrementDigits(std::string& digits) {
    // Carries from the last digit leftwards: "1299" turns both nines to zero, raises the 2 and
    // gives "1300" with the length unchanged.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    // Reached only when every digit was a nine, so the carry needs a new leading digit.
    digits.insert(digits.begin(), '1');
    return true;
}

// The custom numeric pattern "#.##" for a single-precision value: the value taken to
// 7 significant digits, then rounded half away from zero to at most two decimals;
// no insignificant zeros on either side, and no bare decimal separator.
std::string FormatUpToTwoDecimals(float value, const NumberCulture& culture) {
    if (std::isnan(value)) return "NaN";
    const std::string sign = std::signbit(value) ? culture.NegativeSign : std::string();
    if (std::isinf(value)) return sign + "\u221E";

    // "d.dddddde±x": the 7 significant digits, correctly rounded, and the exponent.
    char buffer[32];
    // Precision 6 means six digits after the first, seven in all. The sign is stripped here and
    // put back once at the end.
    const auto written = engine::RealToChars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 6);
    const std::string scientific(buffer, written.ptr);
    const std::string digits = scientific.substr(0, 1) + scientific.substr(2, 6);
    // The exponent places the decimal point: 1.234567 has exponent 0, so one integer digit, whole
    // "1" and fraction "234567", which ends as "1.23".
    const int exponent = std::stoi(scientific.substr(scientific.find('e') + 1));

    // Split at the decimal point, padding with zeros where the point lies outside the digits.
    const int integerDigits = exponent + 1;
    std::string whole, fraction;
    // The point lies at or beyond the last digit: 12345678 has digits "1234568" and eight integer
    // digits, so one zero is appended.
    if (integerDigits >= static_cast<int>(digits.size())) {
        whole = digits + std::string(static_cast<std::size_t>(integerDigits) - digits.size(), '0');
    } else if (integerDigits > 0) {
        whole = digits.substr(0, static_cast<std::size_t>(integerDigits));
        fraction = digits.substr(static_cast<std::size_t>(integerDigits));
    } else {
        fraction = std::string(static_cast<std::size_t>(-integerDigits), '0') + digits;
    }

    // Round half away from zero to two decimals (on the magnitude, so away from zero).
    const bool roundUp = fraction.size() > 2 && fraction[2] >= '5';
    // The third decimal has to be read before this cut, since it alone decides the rounding.
    if (fraction.size() > 2) fraction.resize(2);
    std::string kept = whole + fraction;
    std::size_t wholeSize = whole.size();
    // Whole and fraction are raised as one digit string so that a carry can cross the point. For
    // 999.999, "99999" becomes "100000" and the whole part grows to four digits, giving "1000".
    if (roundUp && IncrementDigits(kept)) ++wholeSize;
    whole = kept.substr(0, wholeSize);
    fraction = kept.substr(wholeSize);

    // A whole part of zeros only is emptied entirely, so 0.5 is written with no digit before the
    // separator.
    whole.erase(0, whole.find_first_not_of('0') == std::string::npos ? whole.size() : whole.find_first_not_of('0'));
    // When the fraction is all zeros the search gives npos, and npos + 1 wraps to 0, so the whole
    // fraction is erased.
    fraction.erase(fraction.find_last_not_of('0') + 1);
    if (whole.empty() && fraction.empty()) return {};  // "#.##" writes nothing for zero
    return sign + whole + (fraction.empty() ? std::string() : culture.DecimalSeparator + fraction);
}

}  // namespace

void Extension::Run(engine::Behaviour& behaviour, float delay, Task task) {
    // Checked before the routine starts, so an empty task fails at the caller instead of later,
    // when the routine would call it.
    if (!task) throw std::invalid_argument("Extension::Run: the task for '" + behaviour.GetGameObject().Name() + "' is empty");
    behaviour.StartRoutine(RunAfter(delay, std::move(task)));
}

std::string Extension::FormatNumberText(std::int32_t number) {
    const NumberCulture culture = NumberCulture::Current();
    // Plain negation, as 32-bit arithmetic does it: the most negative value stays
    // negative and so matches no abbreviation.
    const auto magnitude = number < 0 ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(number)) : number;
    // The magnitude selects the divisor while the signed number is divided, so -1500 gives
    // "-1.5K". The choice is made before rounding, so 999999 stays with "K" and reads "1000K".
    for (const NumberAbbr& abbr : NumberAbbrs)
        if (abbr.Divisor <= magnitude)
            return FormatUpToTwoDecimals(static_cast<float>(number) / static_cast<float>(abbr.Divisor), culture) +
                   abbr.Abbreviation;
    return IntegerText(number, culture);
}

std::string Extension::FormatNumberText(float number) {
    const NumberCulture culture = NumberCulture::Current();
    const float magnitude = std::fabs(number);
    for (const NumberAbbr& abbr : NumberAbbrs)
        if (magnitude >= static_cast<float>(abbr.Divisor))
            return FormatUpToTwoDecimals(number / static_cast<float>(abbr.Divisor), culture) + abbr.Abbreviation;
    // NaN fails every comparison in the loop above, so it arrives here.
    if (std::isnan(number)) return "NaN";  // a whole number of it would be garbage
    // Only magnitudes below 1000 get this far, so the cast cannot overflow. Rounding up follows
    // the abbreviation test: 999.5 gives "1000", not "1K", and -12.1 gives "-12".
    return IntegerText(static_cast<std::int64_t>(std::ceil(number)), culture);
}

double Extension::TotalSeconds(engine::DateTime dateTime) {
    // Both operands become double before the division, which keeps the fraction of a second.
    return static_cast<double>(dateTime.ticksSinceEpoch) / static_cast<double>(engine::DateTime::TicksPerSecond);
}

// from1 and to1 must differ, or the division is by zero. Values outside the source range
// extrapolate: 15 mapped from 0..10 to 0..100 gives 150.
float Extension::Remap(float value, float from1, float to1, float from2, float to2) {
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

int Extension::RandomIndex(int start, int end, const std::vector<int>& exclude) {
    // The p-th of the integers start..end left after the exclusions, found without
    // building the list: step over each excluded value at or below the candidate.
    std::vector<std::int64_t> excluded;
    // Values outside the range must not be collected, because the size of this list is subtracted
    // from the span below.
    for (int value : exclude)
        if (value >= start && value <= end) excluded.push_back(value);
    std::sort(excluded.begin(), excluded.end());
    excluded.erase(std::unique(excluded.begin(), excluded.end()), excluded.end());  // a value goes once

    // Computed in 64 bits, as the full int range holds more values than an int can count. A
    // reversed range counts as empty and throws below, before anything is drawn.
    const std::int64_t span = end >= start ? static_cast<std::int64_t>(end) - start + 1 : 0;
    const std::int64_t remaining = span - static_cast<std::int64_t>(excluded.size());
    if (remaining <= 0)
        throw std::invalid_argument(fmt::format("Extension::RandomIndex: no candidate is left in {}..{}", start, end));
    if (remaining > std::numeric_limits<int>::max())
        throw std::invalid_argument(fmt::format("Extension::RandomIndex: {}..{} has too many candidates", start, end));

    std::int64_t value = start + SharedRandom().Range(0, static_cast<int>(remaining));
    // For 1..5 without 2 and 4, three candidates remain. A draw of 1 starts at 2, steps over 2 to
    // 3 and stops because 4 is larger. The ascending order makes that early stop valid.
    for (std::int64_t skipped : excluded) {
        if (skipped > value) break;
        ++value;
    }
    return static_cast<int>(value);
}

void Extension::DestroyChildren(engine::Transform& transform, int keep) {
    // Destruction waits for the end of the frame, so the indices stay valid meanwhile.
    for (int i = static_cast<int>(transform.ChildCount()) - 1; i >= std::max(keep, 0); --i)
        transform.GetWorld().Destroy(transform.Child(static_cast<std::size_t>(i)).GetGameObject());
}

glm::vec3 Extension::Add(glm::vec3 vector, glm::vec2 addVector, Vector3Axis axes) {
    switch (axes) {
        case Vector3Axis::XY: return {vector.x + addVector.x, vector.y + addVector.y, vector.z};
        case Vector3Axis::XZ: return {vector.x + addVector.x, vector.y, vector.z + addVector.y};
        // The 2D components fill the named axes in order: (1, 2, 3) plus (10, 20) gives (1, 12,
        // 23).
        case Vector3Axis::YZ: return {vector.x, vector.y + addVector.x, vector.z + addVector.y};
        default:
            engine::Log::Warning(fmt::format("{0} is not with Add(Vector2, Vector3Axis)", ToString(axes)));
            return {0, 0, 0};
    }
}

namespace {

// A new block on every call: filled from the slot, changed in one property, written back.
template <class Set>
void OverrideProperty(engine::Renderer& renderer, int materialIndex, Set set) {
    engine::MaterialPropertyBlock block;
    // The write below replaces the slot's overrides with this block, so it must first hold the
    // current ones.
    renderer.GetPropertyBlock(block, materialIndex);
    set(block);
    renderer.SetPropertyBlock(block, materialIndex);
}

engine::World& CurrentWorld(const char* operation) {
    engine::World* world = engine::World::Current();
    if (!world) throw std::logic_error(std::string("Extension::") + operation + ": no world is current on this thread");
    return *world;
}

}  // namespace

void Extension::SetFloat(engine::Renderer& renderer, int nameID, float value, int materialIndex) {
    // Capturing by reference is sound because OverrideProperty calls the lambda before it returns.
    OverrideProperty(renderer, materialIndex, [&](engine::MaterialPropertyBlock& block) { block.SetFloat(nameID, value); });
}

void Extension::SetFloat(engine::Renderer& renderer, std::string_view name, float value, int materialIndex) {
    OverrideProperty(renderer, materialIndex, [&](engine::MaterialPropertyBlock& block) { block.SetFloat(name, value); });
}

void Extension::SetColor(engine::Renderer& renderer, std::string_view name, const engine::Color& color, int materialIndex) {
    OverrideProperty(renderer, materialIndex, [&](engine::MaterialPropertyBlock& block) { block.SetColor(name, color); });
}

void Extension::SetVector(engine::Renderer& renderer, std::string_view name, const glm::vec4& vector, int materialIndex) {
    OverrideProperty(renderer, materialIndex, [&](engine::MaterialPropertyBlock& block) { block.SetVector(name, vector); });
}

void Extension::SetStartColor(engine::ParticleSystem::MainModule& mainModule, const engine::Color& color) {
    mainModule.startColor = color;
}

bool Extension::GetRandomPoint(const engine::NavMeshData& navMeshData, glm::vec3& randomPos, float padding, int tryCount) {
    const glm::vec3 c = navMeshData.sourceBounds.center;
    const glm::vec3 e = navMeshData.sourceBounds.extents;
    engine::Random& random = SharedRandom();
    // Extents are half sizes: centre 10, extent 4 and padding 1 give 7..13. Both draws happen
    // before tryCount is looked at, so even a failing call advances the shared sequence.
    const float x = random.Range(c.x - e.x + padding, c.x + e.x - padding);
    const float z = random.Range(c.z - e.z + padding, c.z + e.z - padding);
    engine::NavMeshHit hit;
    if (tryCount >= 1) {
        hit = CurrentWorld("GetRandomPoint").Get<engine::NavMesh>().SamplePosition({x, c.y, z}, std::sqrt(e.x * e.x + e.y * e.y));
        if (hit.hit) {
            randomPos = hit.position;
            return true;
        }
    }
    engine::Log::Error("Random position not found!");
    // The output is overwritten on failure too, so callers must test the result before using the
    // point.
    randomPos = hit.position;
    return false;
}

bool Extension::ClosestPointOnNavmesh(const glm::vec3& position, float maxDistance, glm::vec3& closestPoint, int tryCount) {
    engine::NavMeshHit hit;
    if (tryCount >= 1) {
        hit = CurrentWorld("ClosestPointOnNavmesh").Get<engine::NavMesh>().SamplePosition(position, maxDistance);
        if (hit.hit) {
            closestPoint = hit.position;
            return true;
        }
    }
    engine::Log::Error("No position found on navmesh!");
    closestPoint = hit.position;
    return false;
}

void Extension::SetTransposerDamping(engine::VirtualCamera& vcam, const glm::vec3& damping) {
    vcam.transposer.xDamping = damping.x;
    vcam.transposer.yDamping = damping.y;
    vcam.transposer.zDamping = damping.z;
}

// The generator belongs to the world, so the returned reference must not outlive it.
engine::Random& Extension::SharedRandom() {
    engine::World* world = engine::World::Current();
    if (!world) throw std::logic_error("Extension: no world is current on this thread, so there is no shared random generator");
    return world->GetRandom();
}

}  // namespace game

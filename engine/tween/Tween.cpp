/*
 * Turns a handle into its live slot and forwards the call there. Each setting, command and query
 * first asks Owner for the service; a null answer makes settings and commands do nothing and
 * queries return false or zero. Settings write straight into the slot, except From, which goes
 * through MakeFrom. Kill and Complete refuse nested tweens and otherwise hand the work to the
 * service.
 */
#include "engine/tween/Tween.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"

namespace engine {

// Die raises the slot's generation, so a handle made before that no longer matches, even if the
// slot is reused.
Tweens* Tween::Owner() const {
    Tweens* s = Tweens::FromSerial(_service);
    return s && s->Find(_index, _generation) ? s : nullptr;
}

// --- settings -------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) { return SetEase(ease, EaseParams{}); }

Tween& Tween::SetEase(Ease ease, const EaseParams& params) {
    // The ease is kept in a single byte, so the number goes through EaseFromNumber before it is
    // narrowed.
    ease = EaseFromNumber(static_cast<std::int32_t>(ease));
    if (Tweens* t = Owner()) {
        auto s = t->At(_index);
        s.c.ease = static_cast<std::uint8_t>(ease);
        s.r.easeParams = params;
        t->Relane(s);
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    auto n = static_cast<int>(type);
    // Checked before Owner, so a bad loop type throws even through an ended handle.
    if (n < 0 || n > 2) throw std::invalid_argument(fmt::format("Tween.SetLoops: {} is not a loop type", n));
    if (Tweens* t = Owner()) {
        auto s = t->At(_index);
        // A count of -5 is stored as -1, 0 becomes 1, and 3 stays 3.
        s.r.loops = count < 0 ? -1 : std::max(1, count);
        s.c.loopType = static_cast<std::uint8_t>(type);
        t->Relane(s);
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // The negated test also catches NaN, which fails every comparison.
    if (!(seconds >= 0))
        throw std::invalid_argument(fmt::format("Tween.SetDelay: {} is not a length of time", seconds));
    if (Tweens* t = Owner()) {
        auto s = t->At(_index);
        if (s.c.started) return *this;
        s.r.delay = seconds;
        s.c.delayed = seconds > 0;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (Tweens* t = Owner()) {
        auto s = t->At(_index);
        s.c.unscaled = ignoreTimeScale;
        t->Relane(s);
    }
    return *this;
}

Tween& Tween::SetLink(const Object& object) {
    if (Tweens* t = Owner()) {
        auto s = t->At(_index);
        // Only the id is kept, so the handle holds no pointer to an object that may be destroyed.
        s.r.link = object.Id();
        s.c.hasLink = true;
        t->Relane(s);
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    // A second call replaces the earlier callback.
    if (Tweens* t = Owner()) t->At(_index).r.onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (Tweens* t = Owner()) t->At(_index).r.onComplete = std::move(callback);
    return *this;
}

Tween& Tween::From() {
    if (Tweens* t = Owner()) t->MakeFrom(t->At(_index), nullptr, 0);
    return *this;
}

Tween& Tween::From(float value) {
    glm::vec3 v(value, 0, 0);
    // The value is padded to three components; the count 1 lets MakeFrom refuse it for tweens of
    // another size.
    if (Tweens* t = Owner()) t->MakeFrom(t->At(_index), &v, 1);
    return *this;
}

Tween& Tween::From(const glm::vec2& value) {
    glm::vec3 v(value, 0);
    if (Tweens* t = Owner()) t->MakeFrom(t->At(_index), &v, 2);
    return *this;
}

Tween& Tween::From(const glm::vec3& value) {
    if (Tweens* t = Owner()) t->MakeFrom(t->At(_index), &value, 3);
    return *this;
}

// --- commands ----------------------------------------------------------------------

void Tween::Kill(bool complete) {
    Tweens* t = Owner();
    if (!t) return;
    auto s = t->At(_index);
    if (s.c.nested) {
        Log::Warning("Tween.Kill: the tween is part of a sequence; kill the sequence instead");
        return;
    }
    // Die sweeps ended slots at once when _busy is zero. Holding Busy here keeps the slot behind s
    // from being recycled while the service still works on it.
    Tweens::Busy busy(*t);
    t->Kill(s, complete);
}

void Tween::Complete(bool withCallbacks) {
    Tweens* t = Owner();
    if (!t) return;
    auto s = t->At(_index);
    if (s.c.nested) {
        Log::Warning("Tween.Complete: the tween is part of a sequence; complete the sequence instead");
        return;
    }
    Tweens::Busy busy(*t);
    t->Complete(s, withCallbacks);
}

// --- queries --------------------------------------------------------------------------

bool Tween::IsActive() const { return Owner() != nullptr; }

bool Tween::IsStarted() const {
    Tweens* t = Owner();
    return t && t->At(_index).c.started;
}

bool Tween::IsSequence() const {
    Tweens* t = Owner();
    return t && t->At(_index).c.kind == MotionKind::Sequence;
}

bool Tween::IsNested() const {
    Tweens* t = Owner();
    return t && t->At(_index).c.nested;
}

float Tween::Duration() const {
    Tweens* t = Owner();
    return t ? t->At(_index).c.duration : 0.0f;
}

glm::vec4 Tween::PathGizmoColor() const {
    Tweens* t = Owner();
    if (!t) return glm::vec4(0);
    auto s = t->At(_index);
    // The path part of the motion is read only after the kind confirms it is in use.
    return s.c.kind == MotionKind::Path ? s.r.motion.path.gizmoColor : glm::vec4(0);
}

}  // namespace engine

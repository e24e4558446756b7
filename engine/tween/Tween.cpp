#include "engine/tween/Tween.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"

namespace engine {

TweenRecord* Tween::Live(Tweens** service) const {
    Tweens* s = Tweens::FromSerial(_service);
    if (!s) return nullptr;
    if (service) *service = s;
    return s->Find(_index, _generation);
}

// --- settings -------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) { return SetEase(ease, EaseParams{}); }

Tween& Tween::SetEase(Ease ease, const EaseParams& params) {
    ease = EaseFromNumber(static_cast<std::int32_t>(ease));
    if (TweenRecord* r = Live()) {
        r->ease = ease;
        r->easeParams = params;
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    auto n = static_cast<int>(type);
    if (n < 0 || n > 2) throw std::invalid_argument(fmt::format("Tween.SetLoops: {} is not a loop type", n));
    if (TweenRecord* r = Live()) {
        r->loops = count < 0 ? -1 : std::max(1, count);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (!(seconds >= 0)) throw std::invalid_argument(fmt::format("Tween.SetDelay: {} is not a length of time", seconds));
    if (TweenRecord* r = Live(); r && !r->started) r->delay = seconds;
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (TweenRecord* r = Live()) r->unscaled = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetLink(const Object& object) {
    if (TweenRecord* r = Live()) {
        r->link = object.Id();
        r->hasLink = true;
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (TweenRecord* r = Live()) r->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenRecord* r = Live()) r->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::From() {
    Tweens* s = nullptr;
    if (TweenRecord* r = Live(&s)) s->MakeFrom(*r, nullptr, 0);
    return *this;
}

Tween& Tween::From(float value) {
    Tweens* s = nullptr;
    glm::vec3 v(value, 0, 0);
    if (TweenRecord* r = Live(&s)) s->MakeFrom(*r, &v, 1);
    return *this;
}

Tween& Tween::From(const glm::vec2& value) {
    Tweens* s = nullptr;
    glm::vec3 v(value, 0);
    if (TweenRecord* r = Live(&s)) s->MakeFrom(*r, &v, 2);
    return *this;
}

Tween& Tween::From(const glm::vec3& value) {
    Tweens* s = nullptr;
    if (TweenRecord* r = Live(&s)) s->MakeFrom(*r, &value, 3);
    return *this;
}

// --- commands ----------------------------------------------------------------------

void Tween::Kill(bool complete) {
    Tweens* s = nullptr;
    TweenRecord* r = Live(&s);
    if (!r) return;
    if (r->nested) {
        Log::Warning("Tween.Kill: the tween is part of a sequence; kill the sequence instead");
        return;
    }
    Tweens::Busy busy(*s);
    s->Kill(*r, complete);
}

void Tween::Complete(bool withCallbacks) {
    Tweens* s = nullptr;
    TweenRecord* r = Live(&s);
    if (!r) return;
    if (r->nested) {
        Log::Warning("Tween.Complete: the tween is part of a sequence; complete the sequence instead");
        return;
    }
    Tweens::Busy busy(*s);
    s->Complete(*r, withCallbacks);
}

// --- queries --------------------------------------------------------------------------

bool Tween::IsActive() const { return Live() != nullptr; }

bool Tween::IsStarted() const {
    const TweenRecord* r = Live();
    return r && r->started;
}

bool Tween::IsSequence() const {
    const TweenRecord* r = Live();
    return r && r->kind == MotionKind::Sequence;
}

bool Tween::IsNested() const {
    const TweenRecord* r = Live();
    return r && r->nested;
}

float Tween::Duration() const {
    const TweenRecord* r = Live();
    return r ? r->duration : 0.0f;
}

glm::vec4 Tween::PathGizmoColor() const {
    const TweenRecord* r = Live();
    return r && r->kind == MotionKind::Path ? r->motion.path.gizmoColor : glm::vec4(0);
}

}  // namespace engine

#include "engine/tween/Tweens.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenMath.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

std::atomic<std::uint32_t> gNextSerial{1};
// The live services of this thread, so a handle can find its own (or learn it is gone).
thread_local std::vector<Tweens*> tServices;

Transform& AsTransform(Object* o) { return *static_cast<Transform*>(o); }
RectTransform& AsRect(Object* o) { return *static_cast<RectTransform*>(o); }

bool IsPlanar(TweenChannel c) { return c == TweenChannel::AnchoredPosition || c == TweenChannel::SizeDelta; }

glm::vec3 ReadVector(Object* o, TweenChannel c) {
    switch (c) {
        case TweenChannel::WorldPosition: return AsTransform(o).Position();
        case TweenChannel::LocalPosition: return AsTransform(o).LocalPosition();
        case TweenChannel::LocalScale: return AsTransform(o).LocalScale();
        case TweenChannel::LocalEuler: return AsTransform(o).LocalEulerAngles();
        case TweenChannel::AnchoredPosition: return {AsRect(o).anchoredPosition, 0};
        case TweenChannel::SizeDelta: return {AsRect(o).sizeDelta, 0};
        default: return {0, 0, 0};
    }
}

void WriteVector(Object* o, TweenChannel c, glm::vec3 v, bool snapping) {
    if (snapping) v = glm::round(v);
    switch (c) {
        case TweenChannel::WorldPosition: AsTransform(o).SetPosition(v); break;
        case TweenChannel::LocalPosition: AsTransform(o).SetLocalPosition(v); break;
        case TweenChannel::LocalScale: AsTransform(o).SetLocalScale(v); break;
        case TweenChannel::LocalEuler: AsTransform(o).SetLocalEulerAngles(v); break;
        case TweenChannel::AnchoredPosition: AsRect(o).anchoredPosition = glm::vec2(v); break;
        case TweenChannel::SizeDelta: AsRect(o).sizeDelta = glm::vec2(v); break;
        default: break;
    }
}

glm::quat ReadRotation(Object* o, TweenChannel c) {
    return c == TweenChannel::WorldRotation ? AsTransform(o).Rotation() : AsTransform(o).LocalRotation();
}
void WriteRotation(Object* o, TweenChannel c, const glm::quat& q) {
    if (c == TweenChannel::WorldRotation)
        AsTransform(o).SetRotation(q);
    else
        AsTransform(o).SetLocalRotation(q);
}

glm::quat RotationAt(const RotationMotion& m, float e, float increments) {
    switch (m.mode) {
        case RotateMode::FastBeyond360:
            return QuatFromEuler(glm::mix(m.startEuler, m.endEuler, e) + (m.endEuler - m.startEuler) * increments);
        case RotateMode::WorldAxisAdd: return QuatFromEuler(m.endEuler * (e + increments)) * m.start;
        case RotateMode::LocalAxisAdd: return m.start * QuatFromEuler(m.endEuler * (e + increments));
        case RotateMode::Fast: break;
    }
    glm::quat q = glm::slerp(m.start, m.end, e);
    if (increments == 0) return q;
    return tweenmath::Repeat(m.end * glm::inverse(m.start), increments) * q;
}

void CheckDuration(float duration, const char* what) {
    if (!(duration >= 0)) throw std::invalid_argument(fmt::format("{}: duration {} is not a length of time", what, duration));
}

template <class E>
E CheckedKind(E value, int last, const char* what) {
    auto n = static_cast<int>(value);
    if (n < 0 || n > last) throw std::invalid_argument(fmt::format("{}: {} is not a known value", what, n));
    return value;
}

}  // namespace

// --- the service -------------------------------------------------------------

Tweens::Tweens(World& world) : _world(world), _serial(gNextSerial.fetch_add(1)) {
    tServices.push_back(this);
    _phaseToken = _world.AddPhaseHandler(FramePhase::Tweens, [this] { Update(); });
}

Tweens::~Tweens() {
    std::erase(tServices, this);
    _world.RemovePhaseHandler(_phaseToken);
}

Tweens& Tweens::Current() {
    World* world = World::Current();
    if (!world) throw std::logic_error("Tweens: no world is current on this thread");
    return world->Get<Tweens>();
}

Tweens* Tweens::FromSerial(std::uint32_t serial) {
    for (Tweens* t : tServices)
        if (t->_serial == serial) return t;
    return nullptr;
}

std::optional<Tweens::Slot> Tweens::Find(std::uint32_t index, std::uint32_t generation) const {
    if (generation == 0 || index >= PoolSize()) return std::nullopt;
    const Slot& s = At(index);
    if (s.r.generation != generation || s.c.phase != TweenPhase::Alive) return std::nullopt;
    return s;
}

void Tweens::Grow() {
    const auto first = static_cast<std::uint32_t>(PoolSize());
    _cores.push_back(std::make_unique<TweenCore[]>(ChunkSize));
    _records.push_back(std::make_unique<TweenRecord[]>(ChunkSize));
    for (std::uint32_t i = 0; i < ChunkSize; ++i) _records.back()[i].self = first + i;
    // Every list that can hold all slots gets room for all, so nothing grows in a pass.
    _free.reserve(PoolSize());
    _active.reserve(PoolSize());
    _dying.reserve(PoolSize());
    for (std::uint32_t i = ChunkSize; i-- > 0;) _free.push_back(first + i);
}

void Tweens::Reserve(std::size_t count) {
    while (PoolSize() < count) Grow();
}

std::size_t Tweens::ActiveCount() const {
    std::size_t n = 0;
    for (std::uint32_t i : _active) {
        const TweenCore& c = At(i).c;
        if (c.phase == TweenPhase::Alive && !c.nested) ++n;
    }
    return n;
}

void Tweens::KillAll(bool complete) {
    Busy busy(*this);
    const std::size_t count = _active.size();
    for (std::size_t k = 0; k < count; ++k) {
        const Slot s = At(_active[k]);
        if (s.c.phase == TweenPhase::Alive && !s.c.nested) Kill(s, complete);
    }
}

// --- creation ------------------------------------------------------------------

Tweens::Slot Tweens::NewSlot(MotionKind kind, TweenChannel channel, float duration, const char* what) {
    CheckDuration(duration, what);
    if (_free.empty()) Grow();
    const Slot s = At(_free.back());
    _free.pop_back();
    s.c.phase = TweenPhase::Alive;
    s.c.kind = kind;
    s.c.channel = channel;
    s.c.SetDuration(duration);
    _active.push_back(s.index);
    return s;
}

Tweens::Slot Tweens::NewTargeted(MotionKind kind, TweenChannel channel, float duration, const Object& target,
                                 const char* what) {
    const Slot s = NewSlot(kind, channel, duration, what);
    s.c.hasTarget = true;
    s.r.target = target.Id();
    return s;
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    if (!getter || !setter) throw std::invalid_argument("Tweens.To: needs both a getter and a setter");
    const Slot s = NewSlot(MotionKind::Float, TweenChannel::None, duration, "Tweens.To");
    s.r.getter = std::move(getter);
    s.c.setter = std::move(setter);
    s.c.floatEnd = end;
    return HandleOf(s);
}

Tween Tweens::Vector(Object& target, TweenChannel channel, const glm::vec3& end, float duration, bool snapping,
                     const char* what) {
    const Slot s = NewTargeted(MotionKind::Vector, channel, duration, target, what);
    s.c.snapping = snapping;
    s.r.motion.vector = {glm::vec3(0), end};
    return HandleOf(s);
}

Tween Tweens::Move(Transform& t, const glm::vec3& end, float duration, bool snapping) {
    return Vector(t, TweenChannel::WorldPosition, end, duration, snapping, "Tweens.Move");
}
Tween Tweens::LocalMove(Transform& t, const glm::vec3& end, float duration, bool snapping) {
    return Vector(t, TweenChannel::LocalPosition, end, duration, snapping, "Tweens.LocalMove");
}
Tween Tweens::Scale(Transform& t, const glm::vec3& end, float duration) {
    return Vector(t, TweenChannel::LocalScale, end, duration, false, "Tweens.Scale");
}
Tween Tweens::AnchorPos(RectTransform& rect, const glm::vec2& end, float duration, bool snapping) {
    return Vector(rect, TweenChannel::AnchoredPosition, {end, 0}, duration, snapping, "Tweens.AnchorPos");
}
Tween Tweens::SizeDelta(RectTransform& rect, const glm::vec2& end, float duration, bool snapping) {
    return Vector(rect, TweenChannel::SizeDelta, {end, 0}, duration, snapping, "Tweens.SizeDelta");
}

Tween Tweens::Rotation(Transform& target, TweenChannel channel, const glm::vec3& endEuler, float duration,
                       RotateMode mode, const char* what) {
    CheckedKind(mode, 3, what);
    const Slot s = NewTargeted(MotionKind::Rotation, channel, duration, target, what);
    s.r.motion.rotation = {glm::quat(1, 0, 0, 0), QuatFromEuler(endEuler), glm::vec3(0), endEuler, mode};
    return HandleOf(s);
}
Tween Tweens::Rotate(Transform& t, const glm::vec3& endEuler, float duration, RotateMode mode) {
    return Rotation(t, TweenChannel::WorldRotation, endEuler, duration, mode, "Tweens.Rotate");
}
Tween Tweens::LocalRotate(Transform& t, const glm::vec3& endEuler, float duration, RotateMode mode) {
    return Rotation(t, TweenChannel::LocalRotation, endEuler, duration, mode, "Tweens.LocalRotate");
}

Tween Tweens::Punch(Object& target, TweenChannel channel, const glm::vec3& punch, float duration,
                    const PunchOptions& options, const char* what) {
    const Slot s = NewTargeted(MotionKind::Punch, channel, duration, target, what);
    s.c.snapping = options.snapping;
    // Vibrato counts oscillations per second; at least one push out and back.
    float oscillations = std::max(0.5f, float(options.vibrato) * duration);
    s.r.motion.punch = {glm::vec3(0), punch, oscillations, std::clamp(options.elasticity, 0.0f, 1.0f)};
    return HandleOf(s);
}
Tween Tweens::PunchPosition(Transform& t, const glm::vec3& punch, float duration, const PunchOptions& o) {
    return Punch(t, TweenChannel::LocalPosition, punch, duration, o, "Tweens.PunchPosition");
}
Tween Tweens::PunchRotation(Transform& t, const glm::vec3& punch, float duration, const PunchOptions& o) {
    PunchOptions noSnapping = o;
    noSnapping.snapping = false;
    return Punch(t, TweenChannel::LocalEuler, punch, duration, noSnapping, "Tweens.PunchRotation");
}
Tween Tweens::PunchScale(Transform& t, const glm::vec3& punch, float duration, const PunchOptions& o) {
    PunchOptions noSnapping = o;
    noSnapping.snapping = false;
    return Punch(t, TweenChannel::LocalScale, punch, duration, noSnapping, "Tweens.PunchScale");
}
Tween Tweens::PunchAnchorPos(RectTransform& rect, const glm::vec2& punch, float duration, const PunchOptions& o) {
    return Punch(rect, TweenChannel::AnchoredPosition, {punch, 0}, duration, o, "Tweens.PunchAnchorPos");
}

Tween Tweens::Shake(Object& target, TweenChannel channel, float duration, const glm::vec3& strength,
                    const ShakeOptions& options, bool planar, const char* what) {
    CheckedKind(options.mode, 1, what);
    const Slot s = NewTargeted(MotionKind::Shake, channel, duration, target, what);
    s.c.snapping = options.snapping;
    ShakeMotion& m = s.r.motion.shake;
    m.start = glm::vec3(0);
    m.strength = strength;
    // Vibrato counts shakes per second; at least one shake out and back.
    m.steps = std::max(2, static_cast<int>(std::lround(float(options.vibrato) * duration)));
    m.randomness = std::clamp(options.randomness, 0.0f, 180.0f);
    // One draw of the shared generator, so a seeded run shakes the same way every time.
    m.seed = static_cast<std::uint32_t>(_world.GetRandom().Range(0, 0x7fffffff));
    m.fadeOut = options.fadeOut;
    m.planar = planar;
    m.mode = options.mode;
    return HandleOf(s);
}
Tween Tweens::ShakePosition(Transform& t, float duration, const glm::vec3& strength, const ShakeOptions& o) {
    return Shake(t, TweenChannel::LocalPosition, duration, strength, o, false, "Tweens.ShakePosition");
}
Tween Tweens::ShakeRotation(Transform& t, float duration, const glm::vec3& strength, const ShakeOptions& o) {
    ShakeOptions noSnapping = o;
    noSnapping.snapping = false;
    return Shake(t, TweenChannel::LocalEuler, duration, strength, noSnapping, false, "Tweens.ShakeRotation");
}
Tween Tweens::ShakeScale(Transform& t, float duration, const glm::vec3& strength, const ShakeOptions& o) {
    ShakeOptions noSnapping = o;
    noSnapping.snapping = false;
    return Shake(t, TweenChannel::LocalScale, duration, strength, noSnapping, false, "Tweens.ShakeScale");
}
Tween Tweens::ShakeAnchorPos(RectTransform& rect, float duration, const glm::vec2& strength, const ShakeOptions& o) {
    return Shake(rect, TweenChannel::AnchoredPosition, duration, {strength, 0}, o, true, "Tweens.ShakeAnchorPos");
}

Tween Tweens::JumpTo(Transform& target, TweenChannel channel, const glm::vec3& end, float power, int count,
                     float duration, bool snapping, const char* what) {
    const Slot s = NewTargeted(MotionKind::Jump, channel, duration, target, what);
    s.c.snapping = snapping;
    s.r.motion.jump = {glm::vec3(0), end, power, std::max(0, count)};
    return HandleOf(s);
}
Tween Tweens::Jump(Transform& t, const glm::vec3& end, float power, int count, float duration, bool snapping) {
    return JumpTo(t, TweenChannel::WorldPosition, end, power, count, duration, snapping, "Tweens.Jump");
}
Tween Tweens::LocalJump(Transform& t, const glm::vec3& end, float power, int count, float duration, bool snapping) {
    return JumpTo(t, TweenChannel::LocalPosition, end, power, count, duration, snapping, "Tweens.LocalJump");
}

Tween Tweens::LookAt(Transform* target, const glm::vec3& worldPoint, float duration, AxisConstraint constraint,
                     const glm::vec3& up) {
    CheckDuration(duration, "Tweens.LookAt");
    if (!target) Log::Warning("Tweens.LookAt: no target transform; the tween ends at its first update");
    const Slot s = NewSlot(MotionKind::LookAt, TweenChannel::WorldRotation, duration, "Tweens.LookAt");
    s.c.hasTarget = true;
    s.r.target = target ? target->Id() : ObjectId{};
    s.r.motion.lookAt = {glm::quat(1, 0, 0, 0), glm::quat(1, 0, 0, 0), worldPoint, up, constraint};
    return HandleOf(s);
}

Tween Tweens::PathThrough(Transform* target, TweenChannel channel, std::span<const glm::vec3> waypoints,
                          float duration, const PathOptions& options, const char* what) {
    CheckDuration(duration, what);
    CheckedKind(options.type, 2, what);
    CheckedKind(options.mode, 3, what);
    if (options.type == PathType::CubicBezier && waypoints.size() % 3 != 0)
        throw std::invalid_argument(fmt::format(
            "{}: a cubic Bezier path takes its waypoints in threes (control, control, end); got {}", what,
            waypoints.size()));
    if (!target) Log::Warning(fmt::format("{}: no target transform; the tween ends at its first update", what));
    const Slot s = NewSlot(MotionKind::Path, channel, duration, what);
    Borrow(s.r.points, _sparePoints);
    Borrow(s.r.lengths, _spareLengths);
    s.c.hasTarget = true;
    s.r.target = target ? target->Id() : ObjectId{};
    s.r.points.push_back(glm::vec3(0));  // the start, read when the tween starts
    s.r.points.insert(s.r.points.end(), waypoints.begin(), waypoints.end());
    s.r.motion.path = {options.gizmoColor, 0, std::max(1, options.resolution), options.type, options.mode};
    return HandleOf(s);
}
Tween Tweens::Path(Transform* t, std::span<const glm::vec3> waypoints, float duration, const PathOptions& o) {
    return PathThrough(t, TweenChannel::WorldPosition, waypoints, duration, o, "Tweens.Path");
}
Tween Tweens::LocalPath(Transform* t, std::span<const glm::vec3> waypoints, float duration, const PathOptions& o) {
    return PathThrough(t, TweenChannel::LocalPosition, waypoints, duration, o, "Tweens.LocalPath");
}

Sequence Tweens::CreateSequence() {
    const Slot s = NewSlot(MotionKind::Sequence, TweenChannel::None, 0, "Tweens.CreateSequence");
    Borrow(s.r.items, _spareItems);
    s.r.motion.sequence = {TimelineBeforeStart, 0};
    return Sequence(_serial, s.index, s.r.generation);
}

// --- the update pass -------------------------------------------------------------

void Tweens::Update() {
    Busy busy(*this);
    const Time& time = _world.GetTime();
    const float scaled = time.DeltaTime();
    const float unscaled = time.UnscaledDeltaTime();
    // Tweens created by callbacks during the pass wait for the next frame.
    const std::size_t count = _active.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t index = _active[k];
        TweenCore& c = CoreAt(index);
        if (c.phase != TweenPhase::Alive || c.nested) continue;
        const float dt = c.unscaled ? unscaled : scaled;
        const float position = c.position + dt;
        if (IsPlainValue(c) && position < c.duration) {
            // Most of the pass: a value tween inside its loop.
            c.position = position;
            SetValue(c, Progress(c, index, position), Increments(c));
            continue;
        }
        Advance(At(index), dt);
    }
}

void Tweens::Advance(const Slot& s, float dt) {
    if ((s.c.hasTarget || s.c.hasLink) && !TargetsAlive(s)) {
        Die(s);
        return;
    }
    if (s.c.delayed) {
        s.r.delay -= dt;
        if (s.r.delay > 0) return;
        dt = -s.r.delay;
        s.r.delay = 0;
        s.c.delayed = false;
    }
    if (!s.c.started && !Begin(s)) return;
    Step(s, dt);
}

bool Tweens::Begin(const Slot& s) {
    const std::uint32_t generation = s.r.generation;
    s.c.started = true;
    if (!s.c.startCaptured) {
        if (!CaptureStart(s)) {
            Die(s);
            return false;
        }
        s.c.startCaptured = true;
    }
    if (s.r.onStart) s.r.onStart();
    return s.r.generation == generation;
}

void Tweens::Step(const Slot& s, float dt) {
    const float d = s.c.duration;
    float position = s.c.position + dt;
    if (position < d) {
        // The common case: inside the current loop.
        s.c.position = position;
        Render(s, position);
        return;
    }
    if (d <= 0) {
        Finish(s);
        return;
    }
    const std::uint32_t generation = s.r.generation;
    while (position >= d) {
        if (IsLastLoop(s)) {
            Finish(s);
            return;
        }
        if (!Render(s, d)) return;
        position -= d;
        NextLoop(s);
        if (s.r.generation != generation) return;
        // A frame longer than several loops skips the loops it passed over.
        if (position >= 2 * d) {
            auto skip = static_cast<std::int64_t>(position / d) - 1;
            if (s.r.loops >= 0) skip = std::min<std::int64_t>(skip, s.r.loops - 1 - s.c.loop);
            if (skip > 0) {
                s.c.loop += static_cast<std::int32_t>(skip);
                position -= float(skip) * d;
            }
        }
    }
    s.c.position = position;
    Render(s, position);
}

void Tweens::NextLoop(const Slot& s) {
    ++s.c.loop;
    if (s.c.kind == MotionKind::Sequence && s.c.Loops() != LoopType::Yoyo) Rewind(s);
}

float Tweens::Eased(const TweenCore& c, std::uint32_t index, float t) const {
    switch (c.EaseKind()) {
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack:
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash: return Evaluate(c.EaseKind(), t, At(index).r.easeParams);
        default: return Evaluate(c.EaseKind(), t);
    }
}

bool Tweens::Render(const Slot& s, float position) {
    const float eased = Progress(s.c, s.index, position);
    if (s.c.kind == MotionKind::Sequence) return MoveTimeline(s, eased * s.c.duration, true);
    if (Apply(s, eased, Increments(s.c))) return true;
    Die(s);
    return false;
}

void Tweens::Finish(const Slot& s) {
    s.c.position = s.c.duration;
    if (Render(s, s.c.duration)) Conclude(s);
}

void Tweens::Conclude(const Slot& s) {
    Die(s);
    if (s.r.onComplete) s.r.onComplete();
}

// --- motion ------------------------------------------------------------------------

Object* Tweens::TargetOf(const Slot& s) const { return s.c.hasTarget ? _world.Resolve(s.r.target) : nullptr; }

bool Tweens::TargetsAlive(const Slot& s) const {
    if (s.c.hasTarget && !_world.Resolve(s.r.target)) return false;
    return !s.c.hasLink || _world.Resolve(s.r.link);
}

bool Tweens::CaptureStart(const Slot& s) {
    if (!TargetsAlive(s)) return false;
    Object* target = TargetOf(s);
    Motion& m = s.r.motion;
    switch (s.c.kind) {
        case MotionKind::Float: s.c.floatStart = s.r.getter(); break;
        case MotionKind::Vector: m.vector.start = ReadVector(target, s.c.channel); break;
        case MotionKind::Rotation:
            m.rotation.start = ReadRotation(target, s.c.channel);
            m.rotation.startEuler = EulerFromQuat(m.rotation.start);
            break;
        case MotionKind::Punch: m.punch.start = ReadVector(target, s.c.channel); break;
        case MotionKind::Shake: m.shake.start = ReadVector(target, s.c.channel); break;
        case MotionKind::Jump: m.jump.start = ReadVector(target, s.c.channel); break;
        case MotionKind::LookAt: {
            LookAtMotion& l = m.lookAt;
            l.start = AsTransform(target).Rotation();
            l.end = tweenmath::LookAtRotation(AsTransform(target).Position(), l.point, l.up, l.constraint, l.start);
            break;
        }
        case MotionKind::Path:
            s.r.points[0] = ReadVector(target, s.c.channel);
            tweenmath::MeasurePath(s.r.points, m.path.type, m.path.resolution, s.r.lengths);
            m.path.length = s.r.lengths.back();
            break;
        case MotionKind::Sequence: break;
    }
    return true;
}

bool Tweens::Apply(const Slot& s, float e, float increments) {
    if (s.c.kind == MotionKind::Float && !s.c.hasLink) {
        SetValue(s.c, e, increments);
        return true;
    }
    if (s.c.reversed) e = 1 - e;
    if (s.c.hasLink && !_world.Resolve(s.r.link)) return false;
    Object* target = nullptr;
    if (s.c.hasTarget && !(target = _world.Resolve(s.r.target))) return false;
    return ApplyMotion(s, target, e, increments);
}

bool Tweens::ApplyMotion(const Slot& s, Object* target, float e, float increments) {
    const Motion& m = s.r.motion;
    const TweenChannel channel = s.c.channel;
    switch (s.c.kind) {
        case MotionKind::Float: s.c.setter(s.c.floatStart + (s.c.floatEnd - s.c.floatStart) * (e + increments)); break;
        case MotionKind::Vector:
            WriteVector(target, channel, m.vector.start + (m.vector.end - m.vector.start) * (e + increments),
                        s.c.snapping);
            break;
        case MotionKind::Rotation: WriteRotation(target, channel, RotationAt(m.rotation, e, increments)); break;
        case MotionKind::Punch:
            WriteVector(target, channel,
                        m.punch.start + m.punch.punch * tweenmath::PunchWave(e, m.punch.oscillations, m.punch.elasticity),
                        s.c.snapping);
            break;
        case MotionKind::Shake:
            WriteVector(target, channel, m.shake.start + tweenmath::ShakeOffset(m.shake, e), s.c.snapping);
            break;
        case MotionKind::Jump: {
            glm::vec3 p = m.jump.start + (m.jump.end - m.jump.start) * (e + increments);
            p.y += m.jump.power * tweenmath::JumpArc(e, m.jump.count);
            WriteVector(target, channel, p, s.c.snapping);
            break;
        }
        case MotionKind::LookAt:
            WriteRotation(target, TweenChannel::WorldRotation, glm::slerp(m.lookAt.start, m.lookAt.end, e));
            break;
        case MotionKind::Path: {
            const PathMotion& path = m.path;
            const auto at = [&](float t) {
                return tweenmath::PathPosition(s.r.points, s.r.lengths, path.type, path.resolution, t);
            };
            glm::vec3 p = at(e);
            WriteVector(target, channel, p + (s.r.points.back() - s.r.points.front()) * increments, false);
            if (path.mode != PathMode::Ignore) {
                // Face the way the target travels along the curve around it.
                glm::vec3 direction = at(std::min(1.0f, e + 0.01f)) - at(std::max(0.0f, e - 0.01f));
                if (s.c.reversed) direction = -direction;
                TweenChannel space =
                    channel == TweenChannel::WorldPosition ? TweenChannel::WorldRotation : TweenChannel::LocalRotation;
                WriteRotation(target, space, tweenmath::PathFacing(path.mode, direction, ReadRotation(target, space)));
            }
            break;
        }
        case MotionKind::Sequence: break;
    }
    return true;
}

// --- sequences -----------------------------------------------------------------------

bool Tweens::MoveTimeline(const Slot& s, float to, bool callbacks) {
    const std::uint32_t generation = s.r.generation;
    SequenceMotion& timeline = s.r.motion.sequence;
    const float from = timeline.timeline;
    if (to == from) return true;
    timeline.timeline = to;
    const bool forward = to > from;
    const std::size_t n = s.r.items.size();
    for (std::size_t k = 0; k < n; ++k) {
        const SequenceItem& item = s.r.items[forward ? k : n - 1 - k];
        if (item.childGeneration != 0) {
            if (!RenderChild(s, item, from, to, callbacks)) return false;
            continue;
        }
        const bool crossed = forward ? (from < item.start && item.start <= to) : (to <= item.start && item.start < from);
        if (!callbacks || !crossed || !item.callback) continue;
        // A callback that completes the sequence goes on from here, not from `to`.
        timeline.timeline = item.start;
        item.callback();
        if (s.r.generation != generation) return false;
        timeline.timeline = to;
    }
    return true;
}

bool Tweens::RenderChild(const Slot& s, const SequenceItem& item, float from, float to, bool callbacks) {
    const Slot c = At(item.child);
    if (c.r.generation != item.childGeneration || c.c.inert) return true;
    // Until the timeline reaches a tween its target is left alone (after a rewind too).
    if (to < item.start && from < item.start) return true;
    const std::uint32_t generation = s.r.generation;
    const auto progress = [&](float x) {
        if (x == TimelineBeforeStart) return -1.0f;
        if (item.duration > 0) return std::clamp((x - item.start) / item.duration, 0.0f, 1.0f);
        return x >= item.start ? 1.0f : 0.0f;
    };
    float before = progress(from);
    const float now = progress(to);
    if (!c.c.started) {
        c.c.started = true;
        before = -1;
        if (!c.c.startCaptured) {
            if (!CaptureStart(c)) {
                c.c.inert = true;
                return true;
            }
            c.c.startCaptured = true;
        }
        if (callbacks && c.r.onStart) {
            c.r.onStart();
            if (s.r.generation != generation) return false;
        }
    }
    if (now == before) return true;
    if (c.c.kind == MotionKind::Sequence) {
        if (!MoveTimeline(c, now * item.duration, callbacks)) return s.r.generation == generation;
    } else if (!Apply(c, now, 0)) {
        c.c.inert = true;
        return true;
    }
    if (callbacks && now >= 1 && before < 1 && c.r.onComplete) c.r.onComplete();
    return s.r.generation == generation;
}

void Tweens::Rewind(const Slot& s) {
    // Back to the start in reverse order, so the earliest tween on a target sets it last.
    MoveTimeline(s, 0, false);
    s.r.motion.sequence.timeline = TimelineBeforeStart;
}

void Tweens::InsertItem(TweenRecord& s, SequenceItem item) {
    // Kept in timeline order; items at the same place stay in the order they came.
    auto at = std::upper_bound(s.items.begin(), s.items.end(), item.start,
                               [](float start, const SequenceItem& i) { return start < i.start; });
    s.items.insert(at, std::move(item));
}

void Tweens::Nest(const Slot& s, float at, const Tween& child, bool join, const char* operation) {
    Tweens* owner = child.Owner();
    if (!owner) throw std::invalid_argument(fmt::format("{}: the tween has ended or was never made", operation));
    if (owner != this) throw std::invalid_argument(fmt::format("{}: the tween belongs to another world", operation));
    const Slot c = At(child._index);
    if (c.index == s.index) throw std::invalid_argument(fmt::format("{}: a sequence cannot hold itself", operation));
    if (c.c.nested) throw std::invalid_argument(fmt::format("{}: the tween is in a sequence already", operation));
    if (c.c.started) throw std::logic_error(fmt::format("{}: the tween has already started", operation));
    if (join) at = s.r.motion.sequence.lastTweenStart;
    if (!(at >= 0)) throw std::invalid_argument(fmt::format("{}: time {} is before the start", operation, at));
    c.c.nested = true;
    _compact = true;
    InsertItem(s.r, {at, c.c.duration, c.index, c.r.generation, {}});
    s.c.SetDuration(std::max(s.c.duration, at + c.c.duration));
    s.r.motion.sequence.lastTweenStart = at;
}

void Tweens::AddCallback(const Slot& s, float at, std::function<void()> callback) {
    InsertItem(s.r, {at, 0, 0, 0, std::move(callback)});
    s.c.SetDuration(std::max(s.c.duration, at));
}

// --- commands and endings -------------------------------------------------------------

void Tweens::Kill(const Slot& s, bool complete) {
    if (complete)
        Complete(s, false);
    else
        Die(s);
}

void Tweens::Complete(const Slot& s, bool withCallbacks) {
    const std::uint32_t generation = s.r.generation;
    if (!TargetsAlive(s)) {
        Die(s);
        return;
    }
    s.r.delay = 0;
    s.c.delayed = false;
    if (!s.c.started) {
        // Completed before it began: the start values are read, but OnStart never fires.
        s.c.started = true;
        if (!s.c.startCaptured) {
            if (!CaptureStart(s)) {
                Die(s);
                return;
            }
            s.c.startCaptured = true;
        }
    }
    if (s.c.kind == MotionKind::Sequence) {
        // The rest of this loop, with or without its step callbacks; the loops after it are skipped.
        if (!MoveTimeline(s, PlaysBackwards(s.c) ? 0 : s.c.duration, withCallbacks)) return;
        if (s.r.loops >= 0 && !IsLastLoop(s)) {
            s.c.loop = s.r.loops - 1;
            if (!MoveTimeline(s, PlaysBackwards(s.c) ? 0 : s.c.duration, false)) return;
        }
    } else {
        if (s.r.loops >= 0) s.c.loop = s.r.loops - 1;
        if (!Apply(s, PlaysBackwards(s.c) ? 0.0f : 1.0f, Increments(s.c))) {
            Die(s);
            return;
        }
    }
    if (s.r.generation != generation) return;
    s.c.position = s.c.duration;
    Conclude(s);
}

void Tweens::Die(const Slot& s) {
    if (s.c.phase != TweenPhase::Alive) return;
    s.c.phase = TweenPhase::Dead;
    if (++s.r.generation == 0) s.r.generation = 1;
    _dying.push_back(s.index);
    _compact = true;
    for (const SequenceItem& item : s.r.items)
        if (item.childGeneration != 0) {
            const Slot c = At(item.child);
            if (c.r.generation == item.childGeneration) Die(c);
        }
    if (_busy == 0) Sweep();
}

void Tweens::Compact() {
    _compact = false;
    std::erase_if(_active, [this](std::uint32_t i) {
        const TweenCore& c = At(i).c;
        return c.phase != TweenPhase::Alive || c.nested;
    });
}

void Tweens::Sweep() {
    ++_busy;  // destroying a callback may run code that ends more tweens
    for (;;) {
        if (_compact) Compact();
        if (_dying.empty()) break;
        const Slot& s = At(_dying.back());
        _dying.pop_back();
        Recycle(s);
    }
    --_busy;
}

void Tweens::Recycle(const Slot& s) {
    TweenRecord& r = s.r;
    s.c.setter = nullptr;
    r.getter = nullptr;
    r.onStart = nullptr;
    r.onComplete = nullptr;
    GiveBack(r.items, _spareItems);
    GiveBack(r.points, _sparePoints);
    GiveBack(r.lengths, _spareLengths);
    s.c = TweenCore();  // the setter is empty, so this frees nothing
    r.loops = 1;
    r.delay = 0;
    r.target = r.link = ObjectId{};
    r.easeParams = {};
    r.motion = Motion();
    _free.push_back(s.index);
}

template <class T>
void Tweens::Borrow(std::vector<T>& list, std::vector<std::vector<T>>& spares) {
    if (list.capacity() > 0 || spares.empty()) return;
    list.swap(spares.back());
    spares.pop_back();
}

template <class T>
void Tweens::GiveBack(std::vector<T>& list, std::vector<std::vector<T>>& spares) {
    list.clear();
    if (list.capacity() == 0) return;
    spares.push_back(std::move(list));
    list = std::vector<T>();
}

// --- from-tweens ------------------------------------------------------------------------

void Tweens::MakeFrom(const Slot& s, const glm::vec3* value, int dimensions) {
    if (s.c.started) throw std::logic_error("Tween.From: the tween has already started");
    if (s.c.kind == MotionKind::Sequence) throw std::logic_error("Tween.From: a sequence has no values to play from");
    if (value) {
        const bool accepts = [&] {
            switch (s.c.kind) {
                case MotionKind::Float: return dimensions == 1;
                case MotionKind::Vector:
                case MotionKind::Jump: return dimensions == (IsPlanar(s.c.channel) ? 2 : 3);
                case MotionKind::Rotation: return dimensions == 3;
                default: return false;
            }
        }();
        if (!accepts)
            throw std::invalid_argument(fmt::format("Tween.From: a {}D value does not fit this kind of tween", dimensions));
    }
    Busy busy(*this);
    if (!s.c.startCaptured) {
        if (!CaptureStart(s)) return;  // target gone: the tween ends at its next update
        s.c.startCaptured = true;
    }
    if (!value) {
        s.c.reversed = true;
    } else {
        switch (s.c.kind) {
            case MotionKind::Float: s.c.floatStart = value->x; break;
            case MotionKind::Vector: s.r.motion.vector.start = *value; break;
            case MotionKind::Jump: s.r.motion.jump.start = *value; break;
            case MotionKind::Rotation:
                s.r.motion.rotation.start = QuatFromEuler(*value);
                s.r.motion.rotation.startEuler = *value;
                break;
            default: break;
        }
    }
    // Where the tween begins, at once.
    if (!Apply(s, 0, 0)) Die(s);
}

}  // namespace engine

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

TweenRecord* Tweens::Find(std::uint32_t index, std::uint32_t generation) const {
    if (generation == 0 || index >= PoolSize()) return nullptr;
    TweenRecord& r = At(index);
    return r.generation == generation && r.phase == TweenPhase::Alive ? &r : nullptr;
}

Tween Tweens::HandleOf(const TweenRecord& r) const { return Tween(_serial, r.self, r.generation); }

void Tweens::Grow() {
    const auto first = static_cast<std::uint32_t>(PoolSize());
    auto chunk = std::make_unique<TweenRecord[]>(ChunkSize);
    for (std::uint32_t i = 0; i < ChunkSize; ++i) chunk[i].self = first + i;
    _chunks.push_back(std::move(chunk));
    // Every list that can hold all records gets room for all, so nothing grows in a pass.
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
    for (const TweenRecord* r : _active)
        if (r->phase == TweenPhase::Alive && !r->nested) ++n;
    return n;
}

void Tweens::KillAll(bool complete) {
    Busy busy(*this);
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenRecord& r = *_active[i];
        if (r.phase == TweenPhase::Alive && !r.nested) Kill(r, complete);
    }
}

// --- creation ------------------------------------------------------------------

TweenRecord& Tweens::NewRecord(MotionKind kind, TweenChannel channel, float duration, const char* what) {
    CheckDuration(duration, what);
    if (_free.empty()) Grow();
    TweenRecord& r = At(_free.back());
    _free.pop_back();
    r.phase = TweenPhase::Alive;
    r.kind = kind;
    r.channel = channel;
    r.duration = duration;
    _active.push_back(&r);
    return r;
}

TweenRecord& Tweens::NewTargeted(MotionKind kind, TweenChannel channel, float duration, const Object& target,
                                 const char* what) {
    TweenRecord& r = NewRecord(kind, channel, duration, what);
    r.hasTarget = true;
    r.target = target.Id();
    return r;
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    if (!getter || !setter) throw std::invalid_argument("Tweens.To: needs both a getter and a setter");
    TweenRecord& r = NewRecord(MotionKind::Float, TweenChannel::None, duration, "Tweens.To");
    r.getter = std::move(getter);
    r.setter = std::move(setter);
    r.motion.floatValue = {0, end};
    return HandleOf(r);
}

Tween Tweens::Vector(Object& target, TweenChannel channel, const glm::vec3& end, float duration, bool snapping,
                     const char* what) {
    TweenRecord& r = NewTargeted(MotionKind::Vector, channel, duration, target, what);
    r.snapping = snapping;
    r.motion.vector = {glm::vec3(0), end};
    return HandleOf(r);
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
    TweenRecord& r = NewTargeted(MotionKind::Rotation, channel, duration, target, what);
    r.motion.rotation = {glm::quat(1, 0, 0, 0), QuatFromEuler(endEuler), glm::vec3(0), endEuler, mode};
    return HandleOf(r);
}
Tween Tweens::Rotate(Transform& t, const glm::vec3& endEuler, float duration, RotateMode mode) {
    return Rotation(t, TweenChannel::WorldRotation, endEuler, duration, mode, "Tweens.Rotate");
}
Tween Tweens::LocalRotate(Transform& t, const glm::vec3& endEuler, float duration, RotateMode mode) {
    return Rotation(t, TweenChannel::LocalRotation, endEuler, duration, mode, "Tweens.LocalRotate");
}

Tween Tweens::Punch(Object& target, TweenChannel channel, const glm::vec3& punch, float duration,
                    const PunchOptions& options, const char* what) {
    TweenRecord& r = NewTargeted(MotionKind::Punch, channel, duration, target, what);
    r.snapping = options.snapping;
    // Vibrato counts oscillations per second; at least one push out and back.
    float oscillations = std::max(0.5f, float(options.vibrato) * duration);
    r.motion.punch = {glm::vec3(0), punch, oscillations, std::clamp(options.elasticity, 0.0f, 1.0f)};
    return HandleOf(r);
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
    TweenRecord& r = NewTargeted(MotionKind::Shake, channel, duration, target, what);
    r.snapping = options.snapping;
    ShakeMotion& m = r.motion.shake;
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
    return HandleOf(r);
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
    TweenRecord& r = NewTargeted(MotionKind::Jump, channel, duration, target, what);
    r.snapping = snapping;
    r.motion.jump = {glm::vec3(0), end, power, std::max(0, count)};
    return HandleOf(r);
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
    TweenRecord& r = NewRecord(MotionKind::LookAt, TweenChannel::WorldRotation, duration, "Tweens.LookAt");
    r.hasTarget = true;
    r.target = target ? target->Id() : ObjectId{};
    r.motion.lookAt = {glm::quat(1, 0, 0, 0), glm::quat(1, 0, 0, 0), worldPoint, up, constraint};
    return HandleOf(r);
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
    TweenRecord& r = NewRecord(MotionKind::Path, channel, duration, what);
    r.hasTarget = true;
    r.target = target ? target->Id() : ObjectId{};
    r.points.clear();
    r.points.push_back(glm::vec3(0));  // the start, read when the tween starts
    r.points.insert(r.points.end(), waypoints.begin(), waypoints.end());
    r.motion.path = {options.gizmoColor, 0, std::max(1, options.resolution), options.type, options.mode};
    return HandleOf(r);
}
Tween Tweens::Path(Transform* t, std::span<const glm::vec3> waypoints, float duration, const PathOptions& o) {
    return PathThrough(t, TweenChannel::WorldPosition, waypoints, duration, o, "Tweens.Path");
}
Tween Tweens::LocalPath(Transform* t, std::span<const glm::vec3> waypoints, float duration, const PathOptions& o) {
    return PathThrough(t, TweenChannel::LocalPosition, waypoints, duration, o, "Tweens.LocalPath");
}

Sequence Tweens::CreateSequence() {
    TweenRecord& r = NewRecord(MotionKind::Sequence, TweenChannel::None, 0, "Tweens.CreateSequence");
    r.motion.sequence = {TimelineBeforeStart, 0};
    return Sequence(_serial, r.self, r.generation);
}

// --- the update pass -------------------------------------------------------------

void Tweens::Update() {
    Busy busy(*this);
    const Time& time = _world.GetTime();
    const float scaled = time.DeltaTime();
    const float unscaled = time.UnscaledDeltaTime();
    // Tweens created by callbacks during the pass wait for the next frame.
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenRecord& r = *_active[i];
        if (r.phase != TweenPhase::Alive || r.nested) continue;
        Advance(r, r.unscaled ? unscaled : scaled);
    }
}

void Tweens::Advance(TweenRecord& r, float dt) {
    if (!TargetsAlive(r)) {
        Die(r);
        return;
    }
    if (r.delay > 0) {
        r.delay -= dt;
        if (r.delay > 0) return;
        dt = -r.delay;
        r.delay = 0;
    }
    if (!r.started && !Begin(r)) return;
    Step(r, dt);
}

bool Tweens::Begin(TweenRecord& r) {
    const std::uint32_t generation = r.generation;
    r.started = true;
    if (!r.startCaptured) {
        if (!CaptureStart(r)) {
            Die(r);
            return false;
        }
        r.startCaptured = true;
    }
    if (r.onStart) r.onStart();
    return r.generation == generation;
}

void Tweens::Step(TweenRecord& r, float dt) {
    const float d = r.duration;
    if (d <= 0) {
        Finish(r);
        return;
    }
    const std::uint32_t generation = r.generation;
    float position = r.position + dt;
    while (position >= d) {
        if (IsLastLoop(r)) {
            Finish(r);
            return;
        }
        if (!Render(r, d)) return;
        position -= d;
        NextLoop(r);
        if (r.generation != generation) return;
        // A frame longer than several loops skips the loops it passed over.
        if (position >= 2 * d) {
            auto skip = static_cast<std::int64_t>(position / d) - 1;
            if (r.loops >= 0) skip = std::min<std::int64_t>(skip, r.loops - 1 - r.loop);
            if (skip > 0) {
                r.loop += static_cast<std::int32_t>(skip);
                position -= float(skip) * d;
            }
        }
    }
    r.position = position;
    Render(r, position);
}

void Tweens::NextLoop(TweenRecord& r) {
    ++r.loop;
    if (r.kind == MotionKind::Sequence && r.loopType != LoopType::Yoyo) Rewind(r);
}

bool Tweens::Render(TweenRecord& r, float position) {
    const float d = r.duration;
    float t = d > 0 ? position / d : 1;
    if (PlaysBackwards(r)) t = 1 - t;
    // The common kinds' default ease, without the call.
    const float eased = (r.ease == Ease::Unset || r.ease == Ease::OutQuad) ? t * (2 - t) : Evaluate(r.ease, t, r.easeParams);
    if (r.kind == MotionKind::Sequence) return MoveTimeline(r, eased * d, true);
    const float increments = r.loopType == LoopType::Incremental ? float(r.loop) : 0;
    if (Apply(r, eased, increments)) return true;
    Die(r);
    return false;
}

void Tweens::Finish(TweenRecord& r) {
    r.position = r.duration;
    if (Render(r, r.duration)) Conclude(r);
}

void Tweens::Conclude(TweenRecord& r) {
    Die(r);
    if (r.onComplete) r.onComplete();
}

// --- motion ------------------------------------------------------------------------

Object* Tweens::TargetOf(const TweenRecord& r) const { return r.hasTarget ? _world.Resolve(r.target) : nullptr; }

bool Tweens::TargetsAlive(const TweenRecord& r) const {
    if (r.hasTarget && !_world.Resolve(r.target)) return false;
    return !r.hasLink || _world.Resolve(r.link);
}

bool Tweens::CaptureStart(TweenRecord& r) {
    if (!TargetsAlive(r)) return false;
    Object* target = TargetOf(r);
    switch (r.kind) {
        case MotionKind::Float: r.motion.floatValue.start = r.getter(); break;
        case MotionKind::Vector: r.motion.vector.start = ReadVector(target, r.channel); break;
        case MotionKind::Rotation: {
            RotationMotion& m = r.motion.rotation;
            m.start = ReadRotation(target, r.channel);
            m.startEuler = EulerFromQuat(m.start);
            break;
        }
        case MotionKind::Punch: r.motion.punch.start = ReadVector(target, r.channel); break;
        case MotionKind::Shake: r.motion.shake.start = ReadVector(target, r.channel); break;
        case MotionKind::Jump: r.motion.jump.start = ReadVector(target, r.channel); break;
        case MotionKind::LookAt: {
            LookAtMotion& m = r.motion.lookAt;
            m.start = AsTransform(target).Rotation();
            m.end = tweenmath::LookAtRotation(AsTransform(target).Position(), m.point, m.up, m.constraint, m.start);
            break;
        }
        case MotionKind::Path:
            r.points[0] = ReadVector(target, r.channel);
            tweenmath::MeasurePath(r.points, r.motion.path.type, r.motion.path.resolution, r.lengths);
            r.motion.path.length = r.lengths.back();
            break;
        case MotionKind::Sequence: break;
    }
    return true;
}

bool Tweens::Apply(TweenRecord& r, float e, float increments) {
    if (r.hasLink && !_world.Resolve(r.link)) return false;
    Object* target = nullptr;
    if (r.hasTarget && !(target = _world.Resolve(r.target))) return false;
    if (r.reversed) e = 1 - e;
    switch (r.kind) {
        case MotionKind::Float: {
            const FloatMotion& m = r.motion.floatValue;
            r.setter(m.start + (m.end - m.start) * (e + increments));
            break;
        }
        case MotionKind::Vector: {
            const VectorMotion& m = r.motion.vector;
            WriteVector(target, r.channel, m.start + (m.end - m.start) * (e + increments), r.snapping);
            break;
        }
        case MotionKind::Rotation: WriteRotation(target, r.channel, RotationAt(r.motion.rotation, e, increments)); break;
        case MotionKind::Punch: {
            const PunchMotion& m = r.motion.punch;
            WriteVector(target, r.channel, m.start + m.punch * tweenmath::PunchWave(e, m.oscillations, m.elasticity),
                        r.snapping);
            break;
        }
        case MotionKind::Shake: {
            const ShakeMotion& m = r.motion.shake;
            WriteVector(target, r.channel, m.start + tweenmath::ShakeOffset(m, e), r.snapping);
            break;
        }
        case MotionKind::Jump: {
            const JumpMotion& m = r.motion.jump;
            glm::vec3 p = m.start + (m.end - m.start) * (e + increments);
            p.y += m.power * tweenmath::JumpArc(e, m.count);
            WriteVector(target, r.channel, p, r.snapping);
            break;
        }
        case MotionKind::LookAt: {
            const LookAtMotion& m = r.motion.lookAt;
            WriteRotation(target, TweenChannel::WorldRotation, glm::slerp(m.start, m.end, e));
            break;
        }
        case MotionKind::Path: {
            const PathMotion& m = r.motion.path;
            const auto at = [&](float t) {
                return tweenmath::PathPosition(r.points, r.lengths, m.type, m.resolution, t);
            };
            glm::vec3 p = at(e);
            WriteVector(target, r.channel, p + (r.points.back() - r.points.front()) * increments, false);
            if (m.mode != PathMode::Ignore) {
                // Face the way the target travels along the curve around it.
                glm::vec3 direction = at(std::min(1.0f, e + 0.01f)) - at(std::max(0.0f, e - 0.01f));
                if (r.reversed) direction = -direction;
                TweenChannel space = r.channel == TweenChannel::WorldPosition ? TweenChannel::WorldRotation
                                                                              : TweenChannel::LocalRotation;
                WriteRotation(target, space, tweenmath::PathFacing(m.mode, direction, ReadRotation(target, space)));
            }
            break;
        }
        case MotionKind::Sequence: break;
    }
    return true;
}

// --- sequences -----------------------------------------------------------------------

bool Tweens::MoveTimeline(TweenRecord& s, float to, bool callbacks) {
    const std::uint32_t generation = s.generation;
    const float from = s.motion.sequence.timeline;
    if (to == from) return true;
    s.motion.sequence.timeline = to;
    const bool forward = to > from;
    const std::size_t n = s.items.size();
    for (std::size_t k = 0; k < n; ++k) {
        const SequenceItem& item = s.items[forward ? k : n - 1 - k];
        if (item.childGeneration != 0) {
            if (!RenderChild(s, item, from, to, callbacks)) return false;
            continue;
        }
        const bool crossed = forward ? (from < item.start && item.start <= to) : (to <= item.start && item.start < from);
        if (!callbacks || !crossed || !item.callback) continue;
        // A callback that completes the sequence goes on from here, not from `to`.
        s.motion.sequence.timeline = item.start;
        item.callback();
        if (s.generation != generation) return false;
        s.motion.sequence.timeline = to;
    }
    return true;
}

bool Tweens::RenderChild(TweenRecord& s, const SequenceItem& item, float from, float to, bool callbacks) {
    TweenRecord& c = At(item.child);
    if (c.generation != item.childGeneration || c.inert) return true;
    const std::uint32_t generation = s.generation;
    const auto progress = [&](float x) {
        if (x == TimelineBeforeStart) return -1.0f;
        if (item.duration > 0) return std::clamp((x - item.start) / item.duration, 0.0f, 1.0f);
        return x >= item.start ? 1.0f : 0.0f;
    };
    float before = progress(from);
    const float now = progress(to);
    if (!c.started) {
        if (to < item.start) return true;  // not reached yet: the target is left alone
        c.started = true;
        before = -1;
        if (!c.startCaptured) {
            if (!CaptureStart(c)) {
                c.inert = true;
                return true;
            }
            c.startCaptured = true;
        }
        if (callbacks && c.onStart) {
            c.onStart();
            if (s.generation != generation) return false;
        }
    }
    if (now == before) return true;
    if (c.kind == MotionKind::Sequence) {
        if (!MoveTimeline(c, now * item.duration, callbacks)) return s.generation == generation;
    } else if (!Apply(c, now, 0)) {
        c.inert = true;
        return true;
    }
    if (callbacks && now >= 1 && before < 1 && c.onComplete) c.onComplete();
    return s.generation == generation;
}

void Tweens::Rewind(TweenRecord& s) {
    // Back to the start in reverse order, so the earliest tween on a target sets it last.
    MoveTimeline(s, 0, false);
    s.motion.sequence.timeline = TimelineBeforeStart;
}

void Tweens::InsertItem(TweenRecord& s, SequenceItem item) {
    // Kept in timeline order; items at the same place stay in the order they came.
    auto at = std::upper_bound(s.items.begin(), s.items.end(), item.start,
                               [](float start, const SequenceItem& i) { return start < i.start; });
    s.items.insert(at, std::move(item));
}

void Tweens::Nest(TweenRecord& s, float at, const Tween& child, bool join, const char* operation) {
    Tweens* owner = nullptr;
    TweenRecord* c = child.Live(&owner);
    if (!c) throw std::invalid_argument(fmt::format("{}: the tween has ended or was never made", operation));
    if (owner != this) throw std::invalid_argument(fmt::format("{}: the tween belongs to another world", operation));
    if (c == &s) throw std::invalid_argument(fmt::format("{}: a sequence cannot hold itself", operation));
    if (c->nested) throw std::invalid_argument(fmt::format("{}: the tween is in a sequence already", operation));
    if (c->started) throw std::logic_error(fmt::format("{}: the tween has already started", operation));
    if (join) at = s.motion.sequence.lastTweenStart;
    if (!(at >= 0)) throw std::invalid_argument(fmt::format("{}: time {} is before the start", operation, at));
    c->nested = true;
    c->parent = s.self;
    _compact = true;
    InsertItem(s, {at, c->duration, c->self, c->generation, {}});
    s.duration = std::max(s.duration, at + c->duration);
    s.motion.sequence.lastTweenStart = at;
}

void Tweens::AddCallback(TweenRecord& s, float at, std::function<void()> callback) {
    InsertItem(s, {at, 0, 0, 0, std::move(callback)});
    s.duration = std::max(s.duration, at);
}

// --- commands and endings -------------------------------------------------------------

void Tweens::Kill(TweenRecord& r, bool complete) {
    if (complete)
        Complete(r, false);
    else
        Die(r);
}

void Tweens::Complete(TweenRecord& r, bool withCallbacks) {
    const std::uint32_t generation = r.generation;
    if (!TargetsAlive(r)) {
        Die(r);
        return;
    }
    r.delay = 0;
    if (!r.started) {
        // Completed before it began: the start values are read, but OnStart never fires.
        r.started = true;
        if (!r.startCaptured) {
            if (!CaptureStart(r)) {
                Die(r);
                return;
            }
            r.startCaptured = true;
        }
    }
    if (r.kind == MotionKind::Sequence) {
        // The rest of this loop, with or without its step callbacks; the loops after it are skipped.
        if (!MoveTimeline(r, PlaysBackwards(r) ? 0 : r.duration, withCallbacks)) return;
        if (r.loops >= 0 && !IsLastLoop(r)) {
            r.loop = r.loops - 1;
            if (!MoveTimeline(r, PlaysBackwards(r) ? 0 : r.duration, false)) return;
        }
    } else {
        if (r.loops >= 0) r.loop = r.loops - 1;
        const float increments = r.loopType == LoopType::Incremental ? float(r.loop) : 0;
        if (!Apply(r, PlaysBackwards(r) ? 0.0f : 1.0f, increments)) {
            Die(r);
            return;
        }
    }
    if (r.generation != generation) return;
    r.position = r.duration;
    Conclude(r);
}

void Tweens::Die(TweenRecord& r) {
    if (r.phase != TweenPhase::Alive) return;
    r.phase = TweenPhase::Dead;
    if (++r.generation == 0) r.generation = 1;
    _dying.push_back(r.self);
    _compact = true;
    for (const SequenceItem& item : r.items)
        if (item.childGeneration != 0) {
            TweenRecord& c = At(item.child);
            if (c.generation == item.childGeneration) Die(c);
        }
    if (_busy == 0) Sweep();
}

void Tweens::Compact() {
    _compact = false;
    std::erase_if(_active, [](const TweenRecord* r) { return r->phase != TweenPhase::Alive || r->nested; });
}

void Tweens::Sweep() {
    ++_busy;  // destroying a callback may run code that ends more tweens
    for (;;) {
        if (_compact) Compact();
        if (_dying.empty()) break;
        TweenRecord& r = At(_dying.back());
        _dying.pop_back();
        Recycle(r);
    }
    --_busy;
}

void Tweens::Recycle(TweenRecord& r) {
    r.setter = nullptr;
    r.getter = nullptr;
    r.onStart = nullptr;
    r.onComplete = nullptr;
    r.items.clear();  // keeps its room, like the other lists
    r.points.clear();
    r.lengths.clear();
    r.kind = MotionKind::Float;
    r.channel = TweenChannel::None;
    r.started = r.startCaptured = r.reversed = r.unscaled = r.snapping = false;
    r.nested = r.hasTarget = r.hasLink = r.inert = false;
    r.ease = Ease::Unset;
    r.easeParams = {};
    r.loopType = LoopType::Restart;
    r.duration = r.position = r.delay = 0;
    r.loops = 1;
    r.loop = 0;
    r.target = r.link = ObjectId{};
    r.parent = NoParent;
    r.motion = Motion();
    r.phase = TweenPhase::Free;
    _free.push_back(r.self);
}

// --- from-tweens ------------------------------------------------------------------------

void Tweens::MakeFrom(TweenRecord& r, const glm::vec3* value, int dimensions) {
    if (r.started) throw std::logic_error("Tween.From: the tween has already started");
    if (r.kind == MotionKind::Sequence) throw std::logic_error("Tween.From: a sequence has no values to play from");
    if (value) {
        const bool accepts = [&] {
            switch (r.kind) {
                case MotionKind::Float: return dimensions == 1;
                case MotionKind::Vector:
                case MotionKind::Jump: return dimensions == (IsPlanar(r.channel) ? 2 : 3);
                case MotionKind::Rotation: return dimensions == 3;
                default: return false;
            }
        }();
        if (!accepts)
            throw std::invalid_argument(fmt::format("Tween.From: a {}D value does not fit this kind of tween", dimensions));
    }
    Busy busy(*this);
    if (!r.startCaptured) {
        if (!CaptureStart(r)) return;  // target gone: the tween ends at its next update
        r.startCaptured = true;
    }
    if (!value) {
        r.reversed = true;
    } else {
        switch (r.kind) {
            case MotionKind::Float: r.motion.floatValue.start = value->x; break;
            case MotionKind::Vector: r.motion.vector.start = *value; break;
            case MotionKind::Jump: r.motion.jump.start = *value; break;
            case MotionKind::Rotation:
                r.motion.rotation.start = QuatFromEuler(*value);
                r.motion.rotation.startEuler = *value;
                break;
            default: break;
        }
    }
    // Where the tween begins, at once.
    if (!Apply(r, 0, 0)) Die(r);
}

}  // namespace engine

/*
 * Keeps the list of playing voices and sends the backend each change as a complete VoiceState.
 * Play adds a voice, the setters change its settings and push the state StateOf works out, and
 * EndFrame, run in the Render phase, retires finished voices and moves the others on. When a clip
 * ends is worked out here from the seconds played, so voices end on time with the silent backend
 * too. Stop and the setters ignore a handle that is no longer in the list.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

Audio::Audio(World& world) : _world(world), _backend(std::make_unique<SilentAudioBackend>()) {
    // The handler keeps a plain `this`, so this object must stay at its address for as long as the
    // world runs the phase.
    _world.AddPhaseHandler(FramePhase::Render, [this] { EndFrame(); });
}

int Audio::Play(std::shared_ptr<const AudioClip> clip, const PlaySettings& settings, std::string label) {
    if (!clip) throw std::invalid_argument("audio: Play needs a clip" + (label.empty() ? "" : " (" + label + ")"));
    // Written as a negation so that NaN is refused too; `pitch <= 0` would let it through.
    if (!(settings.pitch > 0))
        throw std::invalid_argument("audio: the pitch of '" + clip->Path() + "' must be above 0");
    // `clip` is empty after this move: read voice.clip from here on.
    Voice voice{_nextVoice++, std::move(clip), settings};
    voice.settings.volume = std::clamp(settings.volume, 0.0f, 1.0f);
    const Time& time = _world.GetTime();
    PlayedSound played{time.TimeAsDouble(),
                       time.RealtimeAsDouble(),
                       voice.clip->Path(),
                       std::move(label),
                       settings.bus,
                       voice.settings.volume,
                       settings.pitch,
                       settings.loop,
                       settings.position.has_value() || settings.follow.Get() != nullptr,
                       PositionOf(voice)};
    // Dropping the oldest first keeps the record within its limit: at 10000 entries one leaves and
    // one enters.
    if (_played.size() == kRecordLimit) _played.pop_front();
    _played.push_back(std::move(played));
    // Must come before the voice is moved into the list. The clip reference stays good afterwards,
    // as only the shared_ptr moves and not the clip.
    _backend->Start(voice.id, *voice.clip, StateOf(voice));
    _voices.push_back(std::move(voice));
    return _voices.back().id;
}

void Audio::Stop(int voice) {
    auto it = std::find_if(_voices.begin(), _voices.end(), [voice](const Voice& v) { return v.id == voice; });
    if (it == _voices.end()) return;
    // The backend stops first: erasing the voice may release the last hold on its clip.
    _backend->Stop(voice);
    _voices.erase(it);
}

void Audio::StopAll() {
    for (const Voice& v : _voices) _backend->Stop(v.id);
    _voices.clear();
}

bool Audio::IsPlaying(int voice) const { return Find(voice) != nullptr; }

float Audio::VolumeOf(int voice) const {
    const Voice* v = Find(voice);
    return v ? v->settings.volume : 0;
}

void Audio::SetVolume(int voice, float volume) {
    if (Voice* v = Find(voice)) {
        v->settings.volume = std::clamp(volume, 0.0f, 1.0f);
        _backend->Update(v->id, StateOf(*v));
    }
}

void Audio::SetPitch(int voice, float pitch) {
    // Checked before the lookup, so a bad pitch throws even for a voice that has ended.
    if (!(pitch > 0)) throw std::invalid_argument("audio: a pitch must be above 0");
    if (Voice* v = Find(voice)) {
        v->settings.pitch = pitch;
        _backend->Update(v->id, StateOf(*v));
    }
}

void Audio::SetPosition(int voice, glm::vec3 position) {
    if (Voice* v = Find(voice)) {
        // Shows only when nothing is followed, since PositionOf asks a live `follow` first.
        v->settings.position = position;
        _backend->Update(v->id, StateOf(*v));
    }
}

void Audio::SetBusVolume(AudioBus bus, float volume) {
    // Kept apart from the voices' own volumes: a voice at 0.5 on a bus at 0.4 plays at gain 0.2,
    // and at 0.5 again once the bus is back at 1.
    _busVolumes[Index(bus)] = std::clamp(volume, 0.0f, 1.0f);
    for (const Voice& v : _voices)
        if (v.settings.bus == bus) _backend->Update(v.id, StateOf(v));
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) throw std::invalid_argument("audio: a backend is needed");
    _backend = std::move(backend);
    // The new backend knows none of the voices, so each is started there with its present state
    // under its old handle.
    for (const Voice& v : _voices) _backend->Start(v.id, *v.clip, StateOf(v));
}

Audio::Voice* Audio::Find(int voice) {
    // The pointer holds only until _voices next grows or shrinks.
    for (Voice& v : _voices)
        if (v.id == voice) return &v;
    return nullptr;
}

const Audio::Voice* Audio::Find(int voice) const { return const_cast<Audio*>(this)->Find(voice); }

glm::vec3 Audio::PositionOf(const Voice& voice) const {
    if (const Transform* follow = voice.settings.follow.Get()) return follow->Position();
    return voice.settings.position.value_or(glm::vec3(0));
}

VoiceState Audio::StateOf(const Voice& voice) const {
    const PlaySettings& s = voice.settings;
    return {s.volume * BusVolume(s.bus), s.pitch,     s.loop, s.position.has_value() || s.follow.Get() != nullptr,
            PositionOf(voice),           voice.paused};
}

void Audio::EndFrame() {
    // Unscaled time, so slowing or stopping the game clock does not stretch a voice's life.
    const double dt = _world.GetTime().UnscaledDeltaTime();
    // First the voices whose clip has been heard to its end (in the frames before), so the
    // backend renders every voice's last samples: stopping sooner cuts a tail and clicks.
    for (auto it = _voices.begin(); it != _voices.end();) {
        // A 1 s clip at pitch 2 with frames of 0.25 s gains 0.5 a frame: it reaches 1 in the
        // second call and is retired in the third.
        if (Ended(*it)) {
            _backend->Stop(it->id);
            it = _voices.erase(it);
        } else {
            ++it;
        }
    }
    // Focus lost: the music and the beds hold still; a short effect may finish.
    const bool paused = _world.IsApplicationPaused();
    for (Voice& v : _voices) {
        const bool hold = paused && (v.settings.bus == AudioBus::Music || v.settings.loop);
        // A followed transform may have moved, so its voice is updated each frame; the rest only
        // when their pause state flips.
        if (hold != v.paused || v.settings.follow.Get()) {
            v.paused = hold;
            _backend->Update(v.id, StateOf(v));
        }
        if (!v.paused) v.played += dt * v.settings.pitch;  // what this frame renders
    }
    ListenerPose pose;
    if (const Transform* listener = _listener.Get()) pose = {listener->Position(), listener->Rotation()};
    _backend->SetListener(pose);
    _backend->EndFrame(dt);
}

}  // namespace engine

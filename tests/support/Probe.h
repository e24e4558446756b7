// Probe: a behaviour that records every lifecycle call it gets into a shared journal.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "support/Journal.h"

namespace testing_support {

class Probe : public engine::Behaviour {
public:
    // Only the pointer is kept, so the journal must outlive the probe: OnDestroy still writes to
    // it.
    explicit Probe(Journal* journal, std::string label = {}) : _journal(journal), _label(std::move(label)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (recordFrames) Note("Update");
    }
    void LateUpdate() override {
        if (recordFrames) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }

    // When false, only Update and LateUpdate stay out of the journal; the other calls are still
    // written. It can be switched between frames.
    bool recordFrames = true;

private:
    void Note(const char* what) {
        // The name is looked up at each call, so an unlabelled probe on an object named "Door"
        // writes "Door.Awake", and a label "A" gives "A.Awake".
        std::string label = _label.empty() ? GetGameObject().Name() : _label;
        _journal->push_back(label + "." + what);
    }
    Journal* _journal;
    std::string _label;
};

}  // namespace testing_support

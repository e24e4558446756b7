// TouchFeed: raw touch events on their way into the engine. The platform layer (mouse
// as finger 0, touchscreen fingers by their ids) and scripted runs push into it between
// frames; Fingers turns what arrived into finger reports in the next Input phase.
// Positions are screen pixels with the origin at the bottom-left corner and y going up
// (the platform layer flips window coordinates, whose y goes down). Main thread only.
#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Down, Move, Up };

struct TouchEvent {
    TouchPhase phase = TouchPhase::Down;
    int id = 0;
    glm::vec2 position{0};
};

class TouchFeed {
public:
    void Down(int id, glm::vec2 position) { _events.push_back({TouchPhase::Down, id, position}); }
    void Move(int id, glm::vec2 position) { _events.push_back({TouchPhase::Move, id, position}); }
    void Up(int id, glm::vec2 position) { _events.push_back({TouchPhase::Up, id, position}); }

    bool Empty() const { return _events.empty(); }
    // Hands over everything pushed so far, oldest first, and starts empty again.
    void TakeInto(std::vector<TouchEvent>& out) {
        out.swap(_events);
        _events.clear();
    }

private:
    std::vector<TouchEvent> _events;
};

}  // namespace engine

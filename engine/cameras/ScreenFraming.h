// ScreenFraming: places a virtual camera so that an authored region of the world fills the
// window, whatever its shape. Each frame it reads the main camera's aspect, takes the pitch,
// turn and field of view authored for that shape (between two authored shapes, a blend of
// them), and moves its object to the nearest point from which every point of `area`
// projects inside the screen less its margins (kept for the HUD), midway between the
// margins on the axis it does not fill. A tall window thus sees
// the region from higher up and at a wider angle, so the sky stays in view at the top,
// and a wide one at a lower angle, so the sides are not left empty. A shape may also turn
// the view, so that a tall window looks along the region's long side.
//
// It only moves its own object and the lens of the VirtualCamera beside it; the camera
// brain does the rest.
#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"

namespace engine {

template <class T>
class TypeBuilder;

struct FramingShape {
    float aspect = 16.0f / 9.0f;  // width / height of the window this look is for
    float pitch = 40;             // degrees down from the horizon
    float fieldOfView = 60;       // vertical, degrees
    // Fractions of the half-screen kept clear at each side (left, right, bottom, top):
    // the HUD takes a different share of a tall window than of a wide one. A margin may
    // reach past the centre (up to 1.9 for the two of an axis together), which frames the
    // region in a band to one side, beside a panel that takes the rest.
    glm::vec4 margins{0.05f, 0.05f, 0.05f, 0.05f};
    // Degrees about the vertical, added to the framing's own yaw: a tall window may look
    // along the region's long side, so that side runs up the screen instead of across it.
    float yaw = 0;

    static void Describe(TypeBuilder<FramingShape>& type);
};

struct FramingPose {
    glm::vec3 position{0};
    glm::vec3 eulerAngles{0};
    float fieldOfView = 60;
};

class ScreenFraming final : public Behaviour {
public:
    std::vector<glm::vec3> area;       // world points that must be in view
    std::vector<FramingShape> shapes;  // by rising aspect
    float yaw = 0;                     // degrees about the vertical, for every shape

    void Update() override;
    // Where the camera goes for a window of `aspect`; pure, for tests and tools.
    FramingPose Solve(float aspect) const;
    FramingShape ShapeFor(float aspect) const;

    static void Describe(TypeBuilder<ScreenFraming>& type);

private:
    // The last pose and what it was solved from: the window's shape and the fields rarely
    // change, so most frames only place the camera again.
    bool SolvedFor(float aspect) const;
    bool _solved = false;
    float _solvedAspect = 0;
    float _solvedYaw = 0;
    std::vector<glm::vec3> _solvedArea;
    std::vector<FramingShape> _solvedShapes;
    FramingPose _pose;
    glm::quat _poseRotation{1, 0, 0, 0};  // of _pose.eulerAngles, made once per solve
};

}  // namespace engine

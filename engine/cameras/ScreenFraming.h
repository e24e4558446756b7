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
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class TypeBuilder;
class VirtualCamera;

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
    // World points that must be in view.
    const std::vector<glm::vec3>& Area() const { return _area; }
    void SetArea(std::vector<glm::vec3> area);
    // The looks by window shape, by rising aspect.
    const std::vector<FramingShape>& Shapes() const { return _shapes; }
    void SetShapes(std::vector<FramingShape> shapes);
    // Degrees about the vertical, for every shape.
    float Yaw() const { return _yaw; }
    void SetYaw(float yaw);

    void Update() override;
    // Where the camera goes for a window of `aspect`; pure, for tests and tools.
    FramingPose Solve(float aspect) const;
    FramingShape ShapeFor(float aspect) const;

    static void Describe(TypeBuilder<ScreenFraming>& type);

private:
    std::vector<glm::vec3> _area;
    std::vector<FramingShape> _shapes;
    float _yaw = 0;

    // The last pose and the window shape it was solved for: the fields change only through
    // their setters, which drop it, and the window's shape rarely changes.
    bool _solved = false;
    float _solvedAspect = 0;
    FramingPose _pose;
    glm::quat _poseRotation{1, 0, 0, 0};  // of _pose.eulerAngles, made once per solve
    // The transform's version once the pose was put there: unchanged, nothing has moved it
    // (or what it hangs from) since, and placing it again would change nothing.
    bool _placed = false;
    std::uint64_t _placedVersion = 0;
    Ref<VirtualCamera> _virtualCamera;
};

}  // namespace engine

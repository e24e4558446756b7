// DemoWorld: a small world made only of engine components, played while the content has no
// scenes of its own (the game's scenes are authored later). It shows the front end's wiring:
// composite meshes (windmills with spinning rotors, a station whose fill rises and falls, a
// car with a charge ring), a sun, trilight ambient light, linear fog, a sky gradient, a world
// text label, and a HUD with a label and a button that plays a haptic pulse when clicked.
// The builders are shared with the renderer's benchmark, which fills a board with them.
#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
class World;
class GameObject;
class Canvas;
}  // namespace engine

namespace app::DemoWorld {

// The whole demo: camera, light, settings, ground, 3 windmills, a station, a car and a HUD.
void Build(engine::World& world);

// The pieces, placed at `position` on the ground.
engine::GameObject& MakeCamera(engine::World& world, glm::vec3 eye, glm::vec3 target);
void MakeLighting(engine::World& world);
engine::GameObject& MakeGround(engine::World& world, float size);
engine::GameObject& MakeWindmill(engine::World& world, glm::vec3 position, float rotorSpeed);
// The station's body glows up to `threshold` (0..22, engine::ChargeProperties' station units).
engine::GameObject& MakeStation(engine::World& world, glm::vec3 position, float threshold, bool animate);
// The car's ring shows `charge` (0..1).
engine::GameObject& MakeCar(engine::World& world, glm::vec3 position, engine::Color colour, float charge, bool animate);
engine::GameObject& MakeWorldLabel(engine::World& world, glm::vec3 position, std::string text, float size);
// A canvas laid out for 1280x720, with a top bar (level and coins) and a button at the bottom
// right. The HUD's coins label is named "Coins".
engine::Canvas& MakeHud(engine::World& world);

engine::MaterialRef MakeMaterial(std::string name, engine::Color colour);

}  // namespace app::DemoWorld

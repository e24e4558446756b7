// ChargeProperties: the material properties through which the game shows charge and the
// front end draws it, named here once for both sides.
//
// A station body glows up from the bottom of its mesh: "_VerticalFogThreshold" is in
// station units, where kStationFull (22) is the mesh's whole height measured up from the
// bottom of its bounds, 11 half of it and 0 none, whatever size the mesh is authored in.
// A car's charge ring (its ParticleSystemRenderer) is filled "_Fillpercentage" of a turn,
// 0..1.
#pragma once

namespace engine {

struct ChargeProperties {
    static constexpr const char* kStationFill = "_VerticalFogThreshold";
    static constexpr float kStationFull = 22;
    static constexpr const char* kRingFill = "_Fillpercentage";
};

}  // namespace engine

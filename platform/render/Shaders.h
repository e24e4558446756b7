// The renderer's GLSL sources, without a #version line (ShaderHeader adds it), written in
// the common subset of GLSL 3.30 core and GLSL ES 3.00.
//   lit:  meshes lit by the sun and the ambient light, fogged, with the station's fill glow
//   ring: the car's charge ring, filled by angle, fogged
//   sky:  the gradient behind everything, one full-screen triangle
//   ui:   screen-space rectangles and text quads, pixels with y up
#pragma once

namespace platform::Shaders {

extern const char* const MeshVertexShader;  // shared by lit and ring
extern const char* const LitFragmentShader;
extern const char* const RingFragmentShader;
extern const char* const SkyVertexShader;
extern const char* const SkyFragmentShader;
extern const char* const UiVertexShader;
extern const char* const UiFragmentShader;

}  // namespace platform::Shaders

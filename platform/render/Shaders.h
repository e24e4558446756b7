// The renderer's GLSL sources, without a #version line (ShaderHeader adds it), written in
// the common subset of GLSL 3.30 core and GLSL ES 3.00.
//   lit:      meshes lit by the sun and the ambient light, fogged, with the station's fill
//             glow, the sun's shadow and a mirror of the environment's cube map on glossy
//             materials; compiled once per feature set (VariantDefines),
//             so no fragment pays for a branch it does not take
//   ring:     the car's charge ring, filled by angle, fogged
//   depth:    the sun's shadow map (depth only)
//   blob:     the soft contact shadow under a standing object, darkening what is below
//   particle: camera-facing particle quads, soft round or hard square
//   sky:      the gradient behind everything, one full-screen triangle
//   present:  the scene image onto the window, scaled up and/or its edges smoothed
//   ui:       screen-space rectangles and text quads, pixels with y up
#pragma once
#include <string>

namespace platform::Shaders {

extern const char* const MeshVertexShader;  // shared by lit and ring
extern const char* const LitFragmentShader;
extern const char* const RingFragmentShader;
extern const char* const DepthVertexShader;
extern const char* const DepthFragmentShader;
extern const char* const BlobVertexShader;
extern const char* const BlobFragmentShader;
extern const char* const ParticleVertexShader;
extern const char* const ParticleFragmentShader;
extern const char* const SkyVertexShader;
extern const char* const SkyFragmentShader;
extern const char* const PresentVertexShader;
extern const char* const PresentFragmentShader;
extern const char* const UiVertexShader;
extern const char* const UiFragmentShader;

// The #define lines that select a variant: fog mode 0 (off) to 3 and whether its distance
// is taken at the vertices, the fill glow, shadows, the reflection of the environment's
// cube map, blended (see-through) or opaque.
std::string VariantDefines(int fogMode, bool fogPerVertex, bool glow, bool shadows, bool reflection, bool blended);

}  // namespace platform::Shaders

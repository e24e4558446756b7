#include "platform/render/Shaders.h"

#include <fmt/format.h>

namespace platform::Shaders {

std::string VariantDefines(int fogMode, bool fogPerVertex, bool glow, bool shadows, bool reflection, bool blended) {
    return fmt::format(
        "#define FOG_MODE {}\n#define FOG_PER_VERTEX {}\n#define GLOW {}\n#define SHADOWS {}\n#define REFLECTION "
        "{}\n#define BLENDED {}\n",
        fogMode, fogPerVertex ? 1 : 0, glow ? 1 : 0, shadows ? 1 : 0, reflection ? 1 : 0, blended ? 1 : 0);
}

// Lighting is per vertex: the meshes are low-poly with flat faces, where a directional
// sun and the ambient light are the same at every point of a face. What the fragment stage
// still does is the shadow lookup, the environment's reflection, the glow's edge and the fog.
const char* const MeshVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aUv;

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;

// Every varying is paid for at every pixel: a variant passes only what it reads.
#ifdef LIT
// Per instance: the lit meshes are drawn many to a draw (a software renderer pays per draw).
layout(location = 4) in mat4 aModel;          // 4 to 7
layout(location = 8) in vec4 aSurfaceColour;
layout(location = 9) in vec4 aEmission;       // w: the mirrored share of the environment
layout(location = 10) in vec4 aFillColour;
layout(location = 11) in float aFillHeight;
uniform vec3 uSunDirection;  // towards the sun, unit length
uniform vec3 uSunColour;     // colour times intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
// rgb: base times ambient, plus emission, plus (without shadows, where nothing scales it
// per pixel) base times the sun: one varying less. a: the base's alpha, read only when blended.
out vec4 vLit;
#if SHADOWS
out vec3 vSunLit;  // base times the sun where nothing shadows it
#endif
#if GLOW
out vec4 vGlow;            // a: the glow's strength
out float vObjectHeight;
flat out float vFillHeight;
#endif
#if SHADOWS
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vShadowPosition;
#endif
#if REFLECTION
uniform float uReflectionIntensity;
out vec4 vReflected;  // w: the mirrored share
#endif
#else
uniform mat4 uModel;
out vec4 vColour;
out vec3 vObjectPosition;
#ifdef RING
// The ring's fill, one value per draw, handed on flat (see the fog's note below).
uniform float uFill;
uniform vec4 uFillColour;
uniform vec4 uEmptyColour;
flat out float vFill;
flat out vec4 vFillColour;
flat out vec4 vEmptyColour;
#endif
#endif

#if FOG_MODE != 0
// Uniforms read in the fragment stage cost llvmpipe work at every block of pixels (the
// fog's were a fifth of a fogged layer's instructions), so what the fog law needs comes
// through the vertex stage: the ray scaled so the law takes it as it is, and the fog's
// colour and linear offset flat (one value per triangle).
uniform vec3 uFogColour;
uniform vec2 uFogLaw;  // the ray's scale; the linear law's offset
#if FOG_PER_VERTEX
// Where the renderer knows the interpolated distance stays within half a level of 255 of
// the true one (small triangles seen from afar, Renderer::FogHoldsPerVertex), one varying
// in place of the ray's three, and no square root per pixel.
out float vFogDistance;
#else
out vec3 vFromCamera;
#endif
flat out vec4 vFog;  // colour, offset
#endif

void main() {
#ifdef LIT
    mat4 model = aModel;
#else
    mat4 model = uModel;
#endif
    vec4 world = model * vec4(aPosition, 1.0);
#if FOG_MODE != 0
#if FOG_PER_VERTEX
    vFogDistance = length(world.xyz - uCameraPosition) * uFogLaw.x;
#else
    vFromCamera = (world.xyz - uCameraPosition) * uFogLaw.x;
#endif
    vFog = vec4(uFogColour, uFogLaw.y);
#endif
    gl_Position = uViewProjection * world;
#ifdef LIT
    // The normal matrix is the model's cofactor matrix up to its determinant's size and sign.
    mat3 m = mat3(model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 n = normalize(cofactor * aNormal) * sign(dot(m[0], cofactor[0]));
    vec4 base = aColour * aSurfaceColour;
    vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
    float diffuse = max(dot(n, uSunDirection), 0.0);
    vec3 sunLit = base.rgb * uSunColour * diffuse;
#if SHADOWS
    vLit = vec4(base.rgb * ambient + aEmission.rgb, base.a);
    vSunLit = sunLit;
#else
    vLit = vec4(base.rgb * ambient + aEmission.rgb + sunLit, base.a);
#endif
#if GLOW
    vGlow = vec4(aFillColour.rgb * (0.8 + 0.2 * diffuse), aFillColour.a);
    vObjectHeight = aPosition.y;
    vFillHeight = aFillHeight;
#endif
#if SHADOWS
    // Looked up a little off the surface along its normal: no self-shadowing stripes.
    vec4 lookup = uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0);
    vShadowPosition = lookup.xyz;
#endif
#if REFLECTION
    // The view ray mirrored in the surface. Across a flat face the normal is one and the
    // mirrored ray is linear in the position, so the interpolated ray is the exact one.
    vReflected = vec4(reflect(world.xyz - uCameraPosition, n), min(aEmission.w, 1.0) * uReflectionIntensity);
#endif
#else
    vColour = aColour;
    vObjectPosition = aPosition;
#ifdef RING
    vFill = uFill;
    vFillColour = uFillColour;
    vEmptyColour = uEmptyColour;
#endif
#endif
}
)";

// Fog shared by the lit and ring shaders: 1 means clear air. FOG_MODE picks the law, which
// reads the distance along the ray in the units uFogLaw scaled it to (Renderer.cpp's FogLaw).
#define WC_FOG_GLSL                                \
    "#if FOG_MODE != 0\n"                          \
    "#if FOG_PER_VERTEX\n"                         \
    "in float vFogDistance;\n"                     \
    "#else\n"                                      \
    "in vec3 vFromCamera;\n"                       \
    "#endif\n"                                     \
    "flat in vec4 vFog;\n"                         \
    "#endif\n"                                     \
    "vec3 Fogged(vec3 colour) {\n"                 \
    "#if FOG_MODE == 0\n"                          \
    "    return colour;\n"                         \
    "#else\n"                                      \
    "#if FOG_PER_VERTEX\n"                         \
    "    float d = vFogDistance;\n"                \
    "#else\n"                                      \
    "    float d = length(vFromCamera);\n"         \
    "#endif\n"                                     \
    "#if FOG_MODE == 1\n"                          \
    "    float v = clamp(vFog.w - d, 0.0, 1.0);\n" \
    "#elif FOG_MODE == 2\n"                        \
    "    float v = exp(-d);\n"                     \
    "#else\n"                                      \
    "    float v = exp(-d * d);\n"                 \
    "#endif\n"                                     \
    "    return mix(vFog.rgb, colour, v);\n"       \
    "#endif\n"                                     \
    "}\n"

const char* const LitFragmentShader = WC_FOG_GLSL R"(
in vec4 vLit;
#if SHADOWS
in vec3 vSunLit;
#endif

#if GLOW
in vec4 vGlow;
in float vObjectHeight;
flat in float vFillHeight;
#endif
#if SHADOWS
uniform highp sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;  // one texel of the map, in its 0..1 coordinates
in vec3 vShadowPosition;

// One filtered tap: the comparison of a 2x2 block, so the edge fades over a texel of the
// map (a few pixels on screen) instead of stepping.
float Sunlit() { return texture(uShadowMap, vShadowPosition); }
#endif
#if REFLECTION
uniform mediump samplerCube uReflection;  // the scene's environment
in vec4 vReflected;  // w: the mirrored share, the material's times the scene's intensity
#endif

out vec4 fragColour;

void main() {
#if SHADOWS
    vec3 colour = vLit.rgb + vSunLit * Sunlit();
#else
    vec3 colour = vLit.rgb;
#endif
#if REFLECTION
    colour = mix(colour, texture(uReflection, vReflected.xyz).rgb, vReflected.w);
#endif
#if GLOW
    // The glow stands in the body up to the fill height, its soft edge (about a pixel)
    // just below it: nothing at or above the height glows, so an empty body shows none.
    float edge = fwidth(vObjectHeight);
    float below = 1.0 - smoothstep(vFillHeight - edge, vFillHeight, vObjectHeight);
    colour = mix(colour, vGlow.rgb, below * vGlow.a);
#endif
#if BLENDED
    fragColour = vec4(Fogged(colour), vLit.a);
#else
    // Opaque: the scene's alpha stays 1 whatever the vertices say, and no alpha is interpolated.
    fragColour = vec4(Fogged(colour), 1.0);
#endif
}
)";

const char* const RingFragmentShader = WC_FOG_GLSL R"(
in vec3 vObjectPosition;
in vec4 vColour;

flat in float vFill;
flat in vec4 vFillColour;
flat in vec4 vEmptyColour;

out vec4 fragColour;

void main() {
    // The turn around the object's y axis: 0 at +z, growing towards +x.
    float turn = atan(vObjectPosition.x, vObjectPosition.z) / 6.28318531;
    if (turn < 0.0) turn += 1.0;
    float filled;
    if (vFill >= 1.0) filled = 1.0;
    else if (vFill <= 0.0) filled = 0.0;
    else {
        float edge = min(fwidth(turn), 0.01);  // fwidth jumps at the seam where turn wraps
        filled = 1.0 - smoothstep(vFill - edge, vFill + edge, turn);
    }
    vec4 colour = mix(vEmptyColour, vFillColour, filled) * vColour;
    fragColour = vec4(Fogged(colour.rgb), colour.a);
}
)";

#undef WC_FOG_GLSL

// Many copies of a mesh to a draw: a software rasteriser pays per draw.
const char* const DepthVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;  // per copy, 4 to 7
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (aModel * vec4(aPosition, 1.0)); }
)";

// No colour is written: a software rasteriser then skips shading and only tests depth.
const char* const DepthFragmentShader = R"(
void main() {}
)";

// A unit square on the ground (x, z in -1..1), darkest at its centre.
const char* const BlobVertexShader = R"(
uniform mat4 uViewProjection;
uniform vec3 uCentre;
uniform vec2 uHalfSize;
uniform float uStrength;
out vec2 vLocal;
flat out float vStrength;  // flat: a uniform read per pixel costs a software renderer more
void main() {
    vStrength = uStrength;
    vec2 corner = vec2(float((gl_VertexID & 1) * 2 - 1), float((gl_VertexID >> 1) * 2 - 1));
    vLocal = corner;
    gl_Position = uViewProjection * vec4(uCentre + vec3(corner.x * uHalfSize.x, 0.0, corner.y * uHalfSize.y), 1.0);
}
)";

const char* const BlobFragmentShader = R"(
in vec2 vLocal;
flat in float vStrength;
out vec4 fragColour;
void main() {
    float r = length(vLocal);
    float shade = vStrength * (1.0 - smoothstep(0.25, 1.0, r));
    fragColour = vec4(0.0, 0.0, 0.0, shade);  // blended: keeps 1 - shade of what is below
}
)";

const char* const ParticleVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const ParticleFragmentShader = R"(
in vec2 vUv;  // -1..1 across the quad
in vec4 vColour;
out vec4 fragColour;
// SOFT 1: a round soft dot; 0: the whole square (confetti). A variant each: a software
// renderer pays for a uniform or a branch at every pixel.
void main() {
#if SOFT
    float r = length(vUv);
    fragColour = vec4(vColour.rgb, vColour.a * (1.0 - smoothstep(0.35, 1.0, r)));
#else
    fragColour = vColour;
#endif
}
)";

// A band of the screen from uFrom (clip-space y) to its top, as a strip of four corners;
// the view ray of each corner is interpolated. On the far plane w is the same everywhere,
// so the interpolation is exact.
const char* const SkyVertexShader = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform float uFrom;
out vec3 vDirection;

void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) * 2 - 1), (gl_VertexID >> 1) == 0 ? uFrom : 1.0);
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vDirection = far.xyz / far.w - uCameraPosition;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* const SkyFragmentShader = R"(
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColour;

void main() {
    float y = normalize(vDirection).y;
    vec3 colour = y >= 0.0 ? mix(uHorizon, uTop, smoothstep(0.0, 0.65, y))
                           : mix(uHorizon, uBottom, smoothstep(0.0, 0.25, -y));
    fragColour = vec4(colour, 1.0);
}
)";

// Two triangles covering the target exactly (a software rasteriser takes such a pair as one
// rectangle), drawn as six vertices.
const char* const PresentVertexShader = R"(
uniform vec2 uShift;  // where each pixel samples the scene, from its centre
out vec2 vUv;
const vec2 kCorners[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(1.0, 1.0),
                                 vec2(0.0, 0.0), vec2(1.0, 1.0), vec2(0.0, 1.0));
void main() {
    vec2 corner = kCorners[gl_VertexID];
    vUv = corner + uShift;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The scene onto the frame, scaled up by the texture filter and/or with its edges smoothed:
// to smooth, each pixel samples at the corner of four scene pixels (uShift), which the
// filter averages: the scene is flat-shaded polygons, so inside a face nothing changes,
// while every edge, stepped or not, gets a band of in-between colours, for one fetch a
// pixel (a software renderer pays per fetch). The texel as it is, alpha too: the scene's
// alpha is 1 everywhere (its blending keeps it so), and llvmpipe's 8-bit path swaps red
// and blue when the shader rebuilds the colour from its channels.
const char* const PresentFragmentShader = R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColour;

void main() {
    fragColour = texture(uScene, vUv);
}
)";

const char* const UiVertexShader = R"(
layout(location = 0) in vec2 aPosition;  // pixels from the bottom left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uViewportSize;
out vec2 vUv;
out vec4 vColour;

void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPosition / uViewportSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const UiFragmentShader = R"(
in vec2 vUv;  // below 0: an untextured rectangle, drawn in the same batch as text
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 fragColour;

void main() {
    fragColour = vUv.x < 0.0 ? vColour : vColour * texture(uTexture, vUv);
}
)";

}  // namespace platform::Shaders

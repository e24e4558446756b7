#include "platform/render/Shaders.h"

namespace platform::Shaders {

const char* const MeshVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec2 aUv;

uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;

out vec3 vWorldPosition;
out vec3 vObjectPosition;
out vec3 vNormal;
out vec4 vColour;
out vec2 vUv;

void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vObjectPosition = aPosition;
    vNormal = uNormalMatrix * aNormal;
    vColour = aColour;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// Fog shared by the lit and ring shaders: 1 means clear air.
#define WC_FOG_GLSL                                                                         \
    "uniform int uFogMode;\n"                                                               \
    "uniform vec3 uFogColour;\n"                                                            \
    "uniform vec3 uFogParams; // start, end, density\n"                                     \
    "uniform vec3 uCameraPosition;\n"                                                       \
    "float Visibility(vec3 worldPosition) {\n"                                              \
    "    float d = length(worldPosition - uCameraPosition);\n"                              \
    "    if (uFogMode == 1) return clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);\n" \
    "    if (uFogMode == 2) return exp(-uFogParams.z * d);\n"                               \
    "    if (uFogMode == 3) { float k = uFogParams.z * d; return exp(-k * k); }\n"          \
    "    return 1.0;\n"                                                                     \
    "}\n"

const char* const LitFragmentShader = WC_FOG_GLSL R"(
in vec3 vWorldPosition;
in vec3 vObjectPosition;
in vec3 vNormal;
in vec4 vColour;
in vec2 vUv;

uniform vec3 uSunDirection;  // towards the sun, unit length
uniform vec3 uSunColour;     // colour times intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;

uniform vec4 uColour;
uniform vec3 uEmission;
uniform float uFillHeight;
uniform vec4 uFillColour;

out vec4 fragColour;

vec3 Ambient(vec3 n) {
    return n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
}

void main() {
    vec3 n = normalize(vNormal);
    vec4 base = vColour * uColour;
    float diffuse = max(dot(n, uSunDirection), 0.0);
    vec3 colour = base.rgb * (Ambient(n) + uSunColour * diffuse) + uEmission;

    // The glow stands in the body up to the fill height, its soft edge (about a pixel)
    // just below it: nothing at or above the height glows, so an empty body shows none.
    // Most meshes have no fill (the height far below them): a uniform branch skips its cost.
    if (uFillHeight > -1e29) {
        float edge = fwidth(vObjectPosition.y);
        float below = 1.0 - smoothstep(uFillHeight - edge, uFillHeight, vObjectPosition.y);
        vec3 glow = uFillColour.rgb * (0.8 + 0.2 * diffuse);
        colour = mix(colour, glow, below * uFillColour.a);
    }

    fragColour = vec4(mix(uFogColour, colour, Visibility(vWorldPosition)), base.a);
}
)";

const char* const RingFragmentShader = WC_FOG_GLSL R"(
in vec3 vWorldPosition;
in vec3 vObjectPosition;
in vec3 vNormal;
in vec4 vColour;
in vec2 vUv;

uniform float uFill;
uniform vec4 uFillColour;
uniform vec4 uEmptyColour;

out vec4 fragColour;

void main() {
    // The turn around the object's y axis: 0 at +z, growing towards +x.
    float turn = atan(vObjectPosition.x, vObjectPosition.z) / 6.28318531;
    if (turn < 0.0) turn += 1.0;
    float filled;
    if (uFill >= 1.0) filled = 1.0;
    else if (uFill <= 0.0) filled = 0.0;
    else {
        float edge = min(fwidth(turn), 0.01);  // fwidth jumps at the seam where turn wraps
        filled = 1.0 - smoothstep(uFill - edge, uFill + edge, turn);
    }
    vec4 colour = mix(uEmptyColour, uFillColour, filled) * vColour;
    fragColour = vec4(mix(uFogColour, colour.rgb, Visibility(vWorldPosition)), colour.a);
}
)";

#undef WC_FOG_GLSL

// One triangle covering the screen; the view ray of each corner is interpolated.
// On the far plane w is the same everywhere, so the interpolation is exact.
const char* const SkyVertexShader = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vDirection;

void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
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
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 fragColour;

void main() {
    fragColour = vColour * texture(uTexture, vUv);
}
)";

}  // namespace platform::Shaders

// RenderQuality: what a frame spends its time on. Low draws no sun shadows, no smoothing
// of edges; high casts the sun's shadow map and smooths edges (multisampling where the
// driver gives it and draws on a GPU, a post-process pass otherwise). Either may draw the scene at a fraction
// of the window (the HUD is always drawn at full size) for machines slower still.
#pragma once
#include <string>

namespace platform {

struct RenderQuality {
    bool shadows = false;
    bool smoothEdges = false;
    int samples = 4;  // multisamples when smoothing edges (1: the post-process pass)
    // A software rasteriser shades and stores every sample (4 samples cost about twice the
    // frame there): it smooths by the post-process pass unless this asks for samples anyway.
    bool multisampleInSoftware = false;
    // What a software rasteriser scales the scene by on top of resolutionScale: it pays per
    // pixel, and the post-process pass that scales the scene up smooths its edges as well.
    float softwareScale = 1.0f;
    float resolutionScale = 1.0f;  // 0.25..1 of the window's pixels for the scene
    // Texels a side: the map covers what casts within shadowDistance (50 to 80 units in the
    // shipped worlds), a texel every 0.1 to 0.15 units.
    int shadowMapSize = 512;
    // How far from the eye (world units) the sun's shadows are cast: what stands farther
    // (clouds, the hills' far side) would spread the map's texels over the whole sky.
    float shadowDistance = 80.0f;

    static RenderQuality Low() { return {}; }
    static RenderQuality High() { return {.shadows = true, .smoothEdges = true, .softwareScale = 0.85f}; }
    // The quality a `Quality` preference names: 0 low, anything else high.
    static RenderQuality FromLevel(int level) { return level <= 0 ? Low() : High(); }

    friend bool operator==(const RenderQuality&, const RenderQuality&) = default;
};

}  // namespace platform

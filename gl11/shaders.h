// shaders.h - the GLSL ES 3.00 sources of the layer's program: GL 1.1's per-vertex lighting
// (emission, the light model's ambient, each enabled light's ambient, diffuse and specular with
// attenuation and spot, clamped per vertex) and the face's colour chosen per fragment.
#pragma once

namespace gl11 {

extern const char* const kVertexShader;
extern const char* const kFragmentShader;
constexpr int kMaxShaderLights = 8;

}  // namespace gl11

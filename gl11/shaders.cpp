// shaders.cpp - the program's sources. The equations are GL 1.1's for an infinite or a local
// viewer: the half vector from the unit direction to the light and the eye's direction, the
// specular term only on the lit side, pow taken only where it is defined. Both sources follow
// a "#version 300 es" line and a line defining SHADE as "" (Gouraud) or "flat".
#include "gl11/shaders.h"

namespace gl11 {

const char* const kVertexShader = R"(
precision highp float;
layout(location = 0) in vec3 a_point;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_mvp;
uniform mat4 u_modelview;
uniform mat3 u_normal_matrix;
uniform int u_lighting;  // 0: off (the current colour), 1: one side lit, 2: both
uniform bool u_normalize;
uniform bool u_local_viewer;
uniform vec4 u_color;
struct Material { vec4 ambient; vec4 diffuse; vec4 specular; vec4 emission; float shininess; };
uniform Material u_material[2];  // front, back
uniform vec4 u_scene_ambient;
struct Light {
  vec4 ambient; vec4 diffuse; vec4 specular;
  vec4 position;         // eye space
  vec3 spot_direction;   // eye space
  float spot_exponent;
  float spot_cos_cutoff; // below -1: no spot
  vec3 attenuation;      // constant, linear, quadratic
};
uniform Light u_lights[8];
uniform int u_light_count;
SHADE out vec4 v_front;
SHADE out vec4 v_back;

vec4 lit(Material m, vec3 n, vec3 eye) {
  vec3 c = m.emission.rgb + m.ambient.rgb * u_scene_ambient.rgb;
  for (int i = 0; i < 8; ++i) {
    if (i >= u_light_count) break;
    vec3 vp;
    float att = 1.0;
    if (u_lights[i].position.w != 0.0) {
      vec3 d = u_lights[i].position.xyz / u_lights[i].position.w - eye;
      float dist = length(d);
      vp = dist > 0.0 ? d / dist : vec3(0.0);
      vec3 k = u_lights[i].attenuation;
      att = 1.0 / (k.x + k.y * dist + k.z * dist * dist);
      if (u_lights[i].spot_cos_cutoff >= -1.0) {
        float s = dot(-vp, normalize(u_lights[i].spot_direction));
        float e = u_lights[i].spot_exponent;
        att *= s < u_lights[i].spot_cos_cutoff ? 0.0 : (e == 0.0 ? 1.0 : (s > 0.0 ? pow(s, e) : 0.0));
      }
    } else {
      vp = normalize(u_lights[i].position.xyz);
    }
    vec3 term = u_lights[i].ambient.rgb * m.ambient.rgb;
    float ndotl = dot(n, vp);
    if (ndotl > 0.0) {
      term += ndotl * u_lights[i].diffuse.rgb * m.diffuse.rgb;
      vec3 h = normalize(vp + (u_local_viewer ? normalize(-eye) : vec3(0.0, 0.0, 1.0)));
      float ndoth = max(dot(n, h), 0.0);
      float f = m.shininess == 0.0 ? 1.0 : (ndoth > 0.0 ? pow(ndoth, m.shininess) : 0.0);
      term += f * u_lights[i].specular.rgb * m.specular.rgb;
    }
    c += att * term;
  }
  return vec4(clamp(c, 0.0, 1.0), clamp(m.diffuse.a, 0.0, 1.0));
}

void main() {
  gl_Position = u_mvp * vec4(a_point, 1.0);
  gl_PointSize = 1.0;  // GL 1.1's point size; GLES leaves it undefined unless written
  if (u_lighting == 0) {
    v_front = u_color;
    v_back = u_color;
    return;
  }
  vec3 eye = (u_modelview * vec4(a_point, 1.0)).xyz;
  vec3 n = u_normal_matrix * a_normal;
  // A zero normal (a patch's collapsed corner) stays zero: the vertex gets ambient light alone.
  float len2 = dot(n, n);
  if (u_normalize && len2 > 0.0) n *= inversesqrt(len2);
  v_front = lit(u_material[0], n, eye);
  v_back = u_lighting == 2 ? lit(u_material[1], -n, eye) : v_front;
}
)";

const char* const kFragmentShader = R"(
precision highp float;
SHADE in vec4 v_front;
SHADE in vec4 v_back;
uniform bool u_two_side;
out vec4 o_color;
void main() { o_color = (u_two_side && !gl_FrontFacing) ? v_back : v_front; }
)";

}  // namespace gl11

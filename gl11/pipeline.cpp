// pipeline.cpp - the program, its uniforms and the vertex buffers. The lighting uniforms are
// gathered into one block and sent only where they differ from what the program last got, part
// by part (a frame has hundreds of draws and few changes of light or material, most of them one
// colour); the matrices only when a stack's top moved. Streamed vertices go through the
// context's own vertex array and buffers, cached meshes (mesh_cache.h) through theirs.
#include "gl11/pipeline.h"

#include <GLES3/gl3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gl11/shaders.h"

namespace gl11 {

namespace {

// The uniforms, in the order their locations are kept.
const char* const kMatrixNames[] = {"u_mvp", "u_modelview", "u_normal_matrix"};
const char* const kSwitchNames[] = {"u_lighting", "u_normalize", "u_local_viewer", "u_two_side", "u_light_count"};
const char* const kColourNames[] = {"u_color", "u_scene_ambient"};
const char* const kMaterialFields[] = {"ambient", "diffuse", "specular", "emission", "shininess"};
const char* const kLightFields[] = {"ambient",       "diffuse",         "specular",   "position",
                                    "spot_direction", "spot_exponent", "spot_cos_cutoff", "attenuation"};
constexpr int kMatrices = 3, kSwitches = 5;  // the uniforms before the lighting block's

// Everything lighting draws from, as one comparable block.
struct LightingBlock {
  int lighting, normalize, local_viewer, two_side, light_count;
  float color[4], scene_ambient[4];
  struct M {
    float ambient[4], diffuse[4], specular[4], emission[4], shininess;
  } material[2];
  struct L {
    float ambient[4], diffuse[4], specular[4], position[4], spot_direction[3], spot_exponent, spot_cos_cutoff,
        attenuation[3];
  } lights[kMaxShaderLights];
};

void copy(const Vec4& from, float to[4]) {
  for (int k = 0; k < 4; ++k) to[k] = from[k];
}

LightingBlock lighting_block(const Gl11Context& c) {
  LightingBlock b;
  std::memset(&b, 0, sizeof b);
  b.lighting = c.lighting ? (c.two_side ? 2 : 1) : 0;
  b.normalize = c.normalize;
  b.local_viewer = c.local_viewer;
  b.two_side = c.lighting && c.two_side;
  copy(c.color, b.color);
  copy(c.scene_ambient, b.scene_ambient);
  const Material* faces[2] = {&c.front, &c.back};
  for (int f = 0; f < 2; ++f) {
    copy(faces[f]->ambient, b.material[f].ambient);
    copy(faces[f]->diffuse, b.material[f].diffuse);
    copy(faces[f]->specular, b.material[f].specular);
    copy(faces[f]->emission, b.material[f].emission);
    b.material[f].shininess = faces[f]->shininess;
  }
  for (const Light& l : c.lights) {
    if (!l.enabled) continue;
    LightingBlock::L& u = b.lights[b.light_count++];
    copy(l.ambient, u.ambient);
    copy(l.diffuse, u.diffuse);
    copy(l.specular, u.specular);
    copy(l.position, u.position);
    for (int k = 0; k < 3; ++k) {
      u.spot_direction[k] = l.spot_direction[k];
      u.attenuation[k] = l.attenuation[k];
    }
    u.spot_exponent = l.spot_exponent;
    u.spot_cos_cutoff = l.spot_cutoff == 180 ? -2.0f : std::cos(l.spot_cutoff * static_cast<float>(M_PI) / 180);
  }
  return b;
}

bool same_bits(const Mat4& a, const Mat4& b) { return std::memcmp(a.data(), b.data(), sizeof(Mat4)) == 0; }

unsigned compile(unsigned kind, const char* shade, const char* body) {
  const std::string source = std::string("#version 300 es\n#define SHADE ") + shade + "\n" + body;
  const char* text = source.c_str();
  const unsigned shader = glCreateShader(kind);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  int ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = "";
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    // The sources are the layer's own: a refusal is a fault of this build, not of its input.
    std::fprintf(stderr, "gl11: the GLES driver refused the %s shader: %s\n",
                 kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
    std::abort();
  }
  return shader;
}

std::vector<int> locate(unsigned program) {
  std::vector<int> at;
  for (const char* n : kMatrixNames) at.push_back(glGetUniformLocation(program, n));
  for (const char* n : kSwitchNames) at.push_back(glGetUniformLocation(program, n));
  for (const char* n : kColourNames) at.push_back(glGetUniformLocation(program, n));
  for (int f = 0; f < 2; ++f)
    for (const char* field : kMaterialFields)
      at.push_back(glGetUniformLocation(program, ("u_material[" + std::to_string(f) + "]." + field).c_str()));
  for (int i = 0; i < kMaxShaderLights; ++i)
    for (const char* field : kLightFields)
      at.push_back(glGetUniformLocation(program, ("u_lights[" + std::to_string(i) + "]." + field).c_str()));
  return at;
}

void make_objects(Objects& o) {
  const char* shades[2] = {"", "flat"};
  for (int p = 0; p < 2; ++p) {
    const unsigned vs = compile(GL_VERTEX_SHADER, shades[p], kVertexShader);
    const unsigned fs = compile(GL_FRAGMENT_SHADER, shades[p], kFragmentShader);
    o.programs[p] = glCreateProgram();
    glAttachShader(o.programs[p], vs);
    glAttachShader(o.programs[p], fs);
    glLinkProgram(o.programs[p]);
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(o.programs[p], GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048] = "";
      glGetProgramInfoLog(o.programs[p], sizeof log, nullptr, log);
      std::fprintf(stderr, "gl11: the GLES driver could not link the program: %s\n", log);
      std::abort();
    }
    o.locations[p] = locate(o.programs[p]);
    o.uploaded[p].clear();
  }
  glGenVertexArrays(1, &o.vertex_array);
  unsigned buffers[3];
  glGenBuffers(3, buffers);
  o.points = buffers[0];
  o.normals = buffers[1];
  o.elements = buffers[2];
  o.made = true;
}

// Sends what differs from was (everything when was is null), section by section: a change of
// colour between two objects sends one uniform, not the whole block.
void send_lighting(const LightingBlock& b, const LightingBlock* was, const std::vector<int>& at) {
  const bool all = was == nullptr;
  const LightingBlock& last = all ? b : *was;
  const auto changed = [all](const auto& now, const auto& before) {
    return all || std::memcmp(&now, &before, sizeof now) != 0;
  };
  int k = kMatrices;
  const int switches[kSwitches] = {b.lighting, b.normalize, b.local_viewer, b.two_side, b.light_count};
  if (all || b.lighting != last.lighting || b.normalize != last.normalize || b.local_viewer != last.local_viewer ||
      b.two_side != last.two_side || b.light_count != last.light_count)
    for (int i = 0; i < kSwitches; ++i) glUniform1i(at[k + i], switches[i]);
  k += kSwitches;
  if (changed(b.color, last.color)) glUniform4fv(at[k], 1, b.color);
  if (changed(b.scene_ambient, last.scene_ambient)) glUniform4fv(at[k + 1], 1, b.scene_ambient);
  k += 2;
  for (int f = 0; f < 2; ++f, k += 5) {
    const LightingBlock::M& m = b.material[f];
    if (!changed(m, last.material[f])) continue;
    glUniform4fv(at[k], 1, m.ambient);
    glUniform4fv(at[k + 1], 1, m.diffuse);
    glUniform4fv(at[k + 2], 1, m.specular);
    glUniform4fv(at[k + 3], 1, m.emission);
    glUniform1f(at[k + 4], m.shininess);
  }
  for (int i = 0; i < kMaxShaderLights; ++i, k += 8) {
    const LightingBlock::L& l = b.lights[i];
    if (!changed(l, last.lights[i])) continue;
    glUniform4fv(at[k], 1, l.ambient);
    glUniform4fv(at[k + 1], 1, l.diffuse);
    glUniform4fv(at[k + 2], 1, l.specular);
    glUniform4fv(at[k + 3], 1, l.position);
    glUniform3fv(at[k + 4], 1, l.spot_direction);
    glUniform1f(at[k + 5], l.spot_exponent);
    glUniform1f(at[k + 6], l.spot_cos_cutoff);
    glUniform3fv(at[k + 7], 1, l.attenuation);
  }
}

void use_program(Gl11Context& c) {
  Objects& o = c.objects;
  if (!o.made) make_objects(o);
  const int p = c.shade_model == kFlat ? 1 : 0;
  glUseProgram(o.programs[p]);
  const std::vector<int>& at = o.locations[p];
  const Mat4& mv = c.modelview.back();
  // A program keeps its uniforms: the matrices go again only when either stack's top moved
  // since this program's last draw (the runs and parts of one shape share them).
  std::vector<Mat4>& sent = o.matrices[p];
  if (sent.size() != 2 || !same_bits(sent[0], c.projection.back()) || !same_bits(sent[1], mv)) {
    const Mat4 mvp = multiply(c.projection.back(), mv);
    glUniformMatrix4fv(at[0], 1, GL_FALSE, mvp.data());
    glUniformMatrix4fv(at[1], 1, GL_FALSE, mv.data());
    glUniformMatrix3fv(at[2], 1, GL_FALSE, normal_matrix(mv).data());
    sent = {c.projection.back(), mv};
  }
  const LightingBlock b = lighting_block(c);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&b);
  std::vector<unsigned char>& last = o.uploaded[p];
  if (last.size() != sizeof b) {
    send_lighting(b, nullptr, at);
    last.assign(bytes, bytes + sizeof b);
  } else if (std::memcmp(last.data(), bytes, sizeof b) != 0) {
    LightingBlock was;
    std::memcpy(&was, last.data(), sizeof was);
    send_lighting(b, &was, at);
    last.assign(bytes, bytes + sizeof b);
  }
}

// Packs count triples strided stride floats apart (0: packed) into one buffer.
void upload(unsigned buffer, const float* data, int stride, int count) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (stride == 0 || stride == 3) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * 3 * sizeof(float), data, GL_STREAM_DRAW);
    return;
  }
  std::vector<float> packed(static_cast<size_t>(count) * 3);
  for (int i = 0; i < count; ++i)
    for (int k = 0; k < 3; ++k) packed[i * 3 + k] = data[static_cast<size_t>(i) * stride + k];
  glBufferData(GL_ARRAY_BUFFER, packed.size() * sizeof(float), packed.data(), GL_STREAM_DRAW);
}

}  // namespace

void bind_vertices(Gl11Context& c, const float* points, int point_stride, const float* normals, int normal_stride,
                   int count) {
  use_program(c);
  Objects& o = c.objects;
  glBindVertexArray(o.vertex_array);
  upload(o.points, points, point_stride, count);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  if (normals) {
    upload(o.normals, normals, normal_stride, count);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  } else {
    glDisableVertexAttribArray(1);
    glVertexAttrib3f(1, c.normal[0], c.normal[1], c.normal[2]);
  }
}

void bind_indices(Gl11Context& c, const void* indices, int count, int index_size) {
  // The element buffer is the bound vertex array's: bind_vertices' own.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.objects.elements);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * index_size, indices, GL_STREAM_DRAW);
}

void draw_mesh(Gl11Context& c, const Mesh& mesh, bool with_normals) {
  if (mesh.runs.empty() || mesh.points.empty()) return;
  bind_vertices(c, mesh.points.data(), 3, with_normals ? mesh.normals.data() : nullptr, 3, mesh.vertices());
  for (const Mesh::Run& run : mesh.runs)
    if (run.count > 0) glDrawArrays(run.mode, run.first, run.count);
}

void bind_cached(Gl11Context& c, const GpuMesh& mesh) {
  use_program(c);
  glBindVertexArray(mesh.vertex_array);
  if (!mesh.with_normals) glVertexAttrib3f(1, c.normal[0], c.normal[1], c.normal[2]);
}

void draw_cached(Gl11Context& c, const GpuMesh& mesh) {
  if (mesh.runs.empty()) return;
  bind_cached(c, mesh);
  for (const Mesh::Run& run : mesh.runs)
    if (run.count > 0) glDrawArrays(run.mode, run.first, run.count);
}

void release_objects(Objects& o) {
  o.meshes.clear();
  if (!o.made) return;
  for (unsigned& p : o.programs) glDeleteProgram(p);
  const unsigned buffers[3] = {o.points, o.normals, o.elements};
  glDeleteBuffers(3, buffers);
  glDeleteVertexArrays(1, &o.vertex_array);
  o = Objects{};
}

}  // namespace gl11

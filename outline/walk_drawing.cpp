// walk_drawing.cpp - the walk replayed with visitors: drawn up to a step, lit up, read back.
#include "outline/walk_drawing.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstring>

#include "base/matrix4.h"
#include "objects/shapes.h"

namespace {

// traverse, numbering the nodes as it meets them.
void walk(treenode* node, WalkVisitor& visitor, int& next) {
  if (node == nullptr) return;
  const int index = next++;
  glPushMatrix();
  visitor.before(index);
  node->draw();
  visitor.after(index);
  if (node->child != nullptr) walk(node->child, visitor, next);
  glPopMatrix();
  if (node->sibling != nullptr) walk(node->sibling, visitor, next);
}

void drop_piece(const shapes::ShapeCall&, void*) {}

// Drops every piece of the routines from step `from` on.
struct DrawnUpTo : WalkVisitor {
  int from;
  explicit DrawnUpTo(int steps) : from(steps) {}
  void before(int index) override {
    if (index >= from) shapes::set_shape_recorder(drop_piece, nullptr);
  }
  void after(int) override { shapes::set_shape_recorder(nullptr, nullptr); }
};

// The highlight's colours: the node itself, then its descendants, over whatever they show.
constexpr float kNodeLight[4] = {1.0f, 0.55f, 0.0f, 0.7f};
constexpr float kSubtreeLight[4] = {1.0f, 0.85f, 0.2f, 0.35f};

// Draws each piece it is handed again, unlit, in the colour of its context.
struct LitPieces : WalkVisitor {
  std::vector<WalkStep> steps;
  int selected;
  GLUquadricObj* quadric;
  const float* colour = nullptr;

  LitPieces(treenode* root, int node) : steps(walk_steps(root)), selected(node), quadric(gluNewQuadric()) {
    gluQuadricDrawStyle(quadric, shapes::quadric_style());
  }
  ~LitPieces() override { gluDeleteQuadric(quadric); }

  void before(int index) override {
    colour = index == selected ? kNodeLight : in_subtree(steps, index, selected) ? kSubtreeLight : nullptr;
    shapes::set_shape_recorder(colour ? light_piece : drop_piece, this);
  }
  void after(int) override { shapes::set_shape_recorder(nullptr, nullptr); }

  static void light_piece(const shapes::ShapeCall& call, void* context) {
    auto* self = static_cast<LitPieces*>(context);
    shapes::set_shape_recorder(nullptr, nullptr);
    // The routine's own colour for this piece is GL's current one: keep it for the next piece.
    GLfloat routine_colour[4];
    glGetFloatv(GL_CURRENT_COLOR, routine_colour);
    glColor4fv(self->colour);
    shapes::draw_call(call, self->quadric);
    glColor4fv(routine_colour);
    shapes::set_shape_recorder(light_piece, self);
  }
};

// Reads the model-view and colour after each routine; pieces dropped.
struct Reader : WalkVisitor {
  std::vector<WalkStep> steps;
  std::vector<HandedOn> out;
  explicit Reader(treenode* root) : steps(walk_steps(root)), out(steps.size()) {}
  void before(int) override { shapes::set_shape_recorder(drop_piece, nullptr); }
  void after(int index) override {
    shapes::set_shape_recorder(nullptr, nullptr);
    HandedOn& h = out[index];
    glGetFloatv(GL_MODELVIEW_MATRIX, h.world);
    glGetFloatv(GL_CURRENT_COLOR, h.colour);
  }
};

// The matrix b relative to a: a^-1 b, in double precision as the glTF export reads its nodes.
void relative(const float* a, const float* b, float* out) {
  Mat ma, mb;
  for (int i = 0; i < 16; ++i) ma.m[i] = a[i], mb.m[i] = b[i];
  const Mat r = inverse(ma) * mb;
  for (int i = 0; i < 16; ++i) out[i] = static_cast<float>(r.m[i]);
}

}  // namespace

WalkView walk_view;

void draw_walk_view() {
  if (walk_view.drawn < 0)
    traverse(&env_node);
  else
    draw_walk_up_to(&env_node, walk_view.drawn);
  draw_highlight(&env_node, walk_view.lit);
}

void walk_graph(treenode* root, WalkVisitor& visitor) {
  int next = 0;
  walk(root, visitor, next);
}

void draw_walk_up_to(treenode* root, int steps) {
  DrawnUpTo visitor(steps);
  walk_graph(root, visitor);
}

void draw_highlight(treenode* root, int selected) {
  if (selected < 0) return;
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT | GL_LIGHTING_BIT);
  // Unlit, so the normals need no renormalising. (The evaluator's own normals stay on: Mesa
  // evaluates the patches' points by another path without them, a hair off the depths the
  // frame wrote.)
  glDisable(GL_LIGHTING);
  glDisable(GL_NORMALIZE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  LitPieces visitor(root, selected);
  walk_graph(root, visitor);
  glPopAttrib();
}

std::vector<HandedOn> handed_on(treenode* root) {
  GLint mode = GL_MODELVIEW;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glPushAttrib(GL_CURRENT_BIT);
  glLoadIdentity();
  Reader reader(root);
  walk_graph(root, reader);
  glPopAttrib();
  glPopMatrix();
  glMatrixMode(mode);
  static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (size_t i = 0; i < reader.out.size(); ++i) {
    const int parent = reader.steps[i].parent;
    relative(parent < 0 ? kIdentity : reader.out[parent].world, reader.out[i].world, reader.out[i].local);
  }
  return reader.out;
}

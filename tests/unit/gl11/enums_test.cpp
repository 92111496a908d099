// enums_test.cpp - the layer's own names for GL 1.1's and GLU's values against the values of
// <GL/gl.h> and <GL/glu.h>: a wrong one would make the layer ignore a call the routines make.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include "gl11/enums.h"

namespace {

TEST(Gl11Enums, EqualGlsOwnValues) {
  struct Case {
    const char* name;
    unsigned layer, gl;
  };
  const Case cases[] = {
      {"GL_MODELVIEW", gl11::kModelviewMode, GL_MODELVIEW},
      {"GL_PROJECTION", gl11::kProjectionMode, GL_PROJECTION},
      {"GL_LIGHTING", gl11::kLighting, GL_LIGHTING},
      {"GL_COLOR_MATERIAL", gl11::kColorMaterial, GL_COLOR_MATERIAL},
      {"GL_NORMALIZE", gl11::kNormalize, GL_NORMALIZE},
      {"GL_AUTO_NORMAL", gl11::kAutoNormal, GL_AUTO_NORMAL},
      {"GL_MAP2_VERTEX_3", gl11::kMap2Vertex3, GL_MAP2_VERTEX_3},
      {"GL_LIGHT0", gl11::kLight0, GL_LIGHT0},
      {"GL_LIGHT7", gl11::kLight0 + gl11::kLights - 1, GL_LIGHT7},
      {"GL_DEPTH_TEST", gl11::kDepthTest, GL_DEPTH_TEST},
      {"GL_CULL_FACE", gl11::kCullFace, GL_CULL_FACE},
      {"GL_AMBIENT", gl11::kAmbient, GL_AMBIENT},
      {"GL_DIFFUSE", gl11::kDiffuse, GL_DIFFUSE},
      {"GL_SPECULAR", gl11::kSpecular, GL_SPECULAR},
      {"GL_POSITION", gl11::kPosition, GL_POSITION},
      {"GL_SPOT_DIRECTION", gl11::kSpotDirection, GL_SPOT_DIRECTION},
      {"GL_SPOT_EXPONENT", gl11::kSpotExponent, GL_SPOT_EXPONENT},
      {"GL_SPOT_CUTOFF", gl11::kSpotCutoff, GL_SPOT_CUTOFF},
      {"GL_CONSTANT_ATTENUATION", gl11::kConstantAttenuation, GL_CONSTANT_ATTENUATION},
      {"GL_LINEAR_ATTENUATION", gl11::kLinearAttenuation, GL_LINEAR_ATTENUATION},
      {"GL_QUADRATIC_ATTENUATION", gl11::kQuadraticAttenuation, GL_QUADRATIC_ATTENUATION},
      {"GL_EMISSION", gl11::kEmission, GL_EMISSION},
      {"GL_SHININESS", gl11::kShininess, GL_SHININESS},
      {"GL_AMBIENT_AND_DIFFUSE", gl11::kAmbientAndDiffuse, GL_AMBIENT_AND_DIFFUSE},
      {"GL_LIGHT_MODEL_LOCAL_VIEWER", gl11::kLightModelLocalViewer, GL_LIGHT_MODEL_LOCAL_VIEWER},
      {"GL_LIGHT_MODEL_TWO_SIDE", gl11::kLightModelTwoSide, GL_LIGHT_MODEL_TWO_SIDE},
      {"GL_LIGHT_MODEL_AMBIENT", gl11::kLightModelAmbient, GL_LIGHT_MODEL_AMBIENT},
      {"GL_FRONT", gl11::kFront, GL_FRONT},
      {"GL_BACK", gl11::kBack, GL_BACK},
      {"GL_FRONT_AND_BACK", gl11::kFrontAndBack, GL_FRONT_AND_BACK},
      {"GL_FLAT", gl11::kFlat, GL_FLAT},
      {"GL_SMOOTH", gl11::kSmooth, GL_SMOOTH},
      {"GL_POINT", gl11::kPoint, GL_POINT},
      {"GL_LINE", gl11::kLine, GL_LINE},
      {"GL_FILL", gl11::kFill, GL_FILL},
      {"GL_VERTEX_ARRAY", gl11::kVertexArray, GL_VERTEX_ARRAY},
      {"GL_NORMAL_ARRAY", gl11::kNormalArray, GL_NORMAL_ARRAY},
      {"GL_FLOAT", gl11::kFloat, GL_FLOAT},
      {"GL_UNSIGNED_BYTE", gl11::kUnsignedByte, GL_UNSIGNED_BYTE},
      {"GL_UNSIGNED_SHORT", gl11::kUnsignedShort, GL_UNSIGNED_SHORT},
      {"GL_UNSIGNED_INT", gl11::kUnsignedInt, GL_UNSIGNED_INT},
      {"GL_MATRIX_MODE", gl11::kMatrixMode, GL_MATRIX_MODE},
      {"GL_MODELVIEW_MATRIX", gl11::kModelviewMatrix, GL_MODELVIEW_MATRIX},
      {"GL_PROJECTION_MATRIX", gl11::kProjectionMatrix, GL_PROJECTION_MATRIX},
      {"GL_CURRENT_COLOR", gl11::kCurrentColor, GL_CURRENT_COLOR},
      {"GL_POINTS", gl11::kPoints, GL_POINTS},
      {"GL_LINES", gl11::kLines, GL_LINES},
      {"GL_LINE_LOOP", gl11::kLineLoop, GL_LINE_LOOP},
      {"GL_LINE_STRIP", gl11::kLineStrip, GL_LINE_STRIP},
      {"GL_TRIANGLES", gl11::kTriangles, GL_TRIANGLES},
      {"GL_TRIANGLE_STRIP", gl11::kTriangleStrip, GL_TRIANGLE_STRIP},
      {"GL_TRIANGLE_FAN", gl11::kTriangleFan, GL_TRIANGLE_FAN},
      {"GL_INVALID_ENUM", gl11::kInvalidEnum, GL_INVALID_ENUM},
      {"GL_INVALID_VALUE", gl11::kInvalidValue, GL_INVALID_VALUE},
      {"GL_INVALID_OPERATION", gl11::kInvalidOperation, GL_INVALID_OPERATION},
      {"GL_STACK_OVERFLOW", gl11::kStackOverflow, GL_STACK_OVERFLOW},
      {"GL_STACK_UNDERFLOW", gl11::kStackUnderflow, GL_STACK_UNDERFLOW},
      {"GLU_POINT", gl11::kGluPoint, GLU_POINT},
      {"GLU_LINE", gl11::kGluLine, GLU_LINE},
      {"GLU_FILL", gl11::kGluFill, GLU_FILL},
      {"GLU_SILHOUETTE", gl11::kGluSilhouette, GLU_SILHOUETTE},
      {"GLU_SMOOTH", gl11::kGluSmooth, GLU_SMOOTH},
      {"GLU_FLAT", gl11::kGluFlat, GLU_FLAT},
      {"GLU_NONE", gl11::kGluNone, GLU_NONE},
      {"GLU_OUTSIDE", gl11::kGluOutside, GLU_OUTSIDE},
      {"GLU_INSIDE", gl11::kGluInside, GLU_INSIDE},
  };
  for (const Case& c : cases) EXPECT_EQ(c.layer, c.gl) << c.name;
}

}  // namespace

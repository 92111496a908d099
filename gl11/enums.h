// enums.h - the OpenGL 1.1 and GLU values the layer takes, under names of its own, so that its
// files compile against GLES 3 headers alone (which lack most of them). The values are GL's
// own (a unit test holds them to <GL/gl.h> and <GL/glu.h>).
#pragma once

namespace gl11 {

// Matrix modes.
constexpr unsigned kModelviewMode = 0x1700, kProjectionMode = 0x1701;
// Switches of the fixed pipeline.
constexpr unsigned kLighting = 0x0B50, kColorMaterial = 0x0B57, kNormalize = 0x0BA1,
                   kAutoNormal = 0x0D80, kMap2Vertex3 = 0x0DB7, kLight0 = 0x4000, kDepthTest = 0x0B71,
                   kCullFace = 0x0B44;
constexpr int kLights = 8;
// Light and material parameters.
constexpr unsigned kAmbient = 0x1200, kDiffuse = 0x1201, kSpecular = 0x1202, kPosition = 0x1203,
                   kSpotDirection = 0x1204, kSpotExponent = 0x1205, kSpotCutoff = 0x1206,
                   kConstantAttenuation = 0x1207, kLinearAttenuation = 0x1208,
                   kQuadraticAttenuation = 0x1209, kEmission = 0x1600, kShininess = 0x1601,
                   kAmbientAndDiffuse = 0x1602;
constexpr unsigned kLightModelLocalViewer = 0x0B51, kLightModelTwoSide = 0x0B52,
                   kLightModelAmbient = 0x0B53;
constexpr unsigned kFront = 0x0404, kBack = 0x0405, kFrontAndBack = 0x0408;
// Shading, evaluator mesh modes.
constexpr unsigned kFlat = 0x1D00, kSmooth = 0x1D01;
constexpr unsigned kPoint = 0x1B00, kLine = 0x1B01, kFill = 0x1B02;
// Client arrays and the state that can be read back.
constexpr unsigned kVertexArray = 0x8074, kNormalArray = 0x8075, kFloat = 0x1406,
                   kUnsignedByte = 0x1401, kUnsignedShort = 0x1403, kUnsignedInt = 0x1405;
constexpr unsigned kMatrixMode = 0x0BA0, kModelviewMatrix = 0x0BA6, kProjectionMatrix = 0x0BA7,
                   kCurrentColor = 0x0B00;
// Primitives (the same values in GLES 3; GL_QUAD_STRIP and GL_QUADS have none there).
constexpr unsigned kPoints = 0, kLines = 1, kLineLoop = 2, kLineStrip = 3, kTriangles = 4,
                   kTriangleStrip = 5, kTriangleFan = 6;
// Errors, as glGetError gives them.
constexpr unsigned kNoError = 0, kInvalidEnum = 0x0500, kInvalidValue = 0x0501,
                   kInvalidOperation = 0x0502, kStackOverflow = 0x0503, kStackUnderflow = 0x0504;
// GLU quadric styles, normals and orientation.
constexpr unsigned kGluPoint = 100010, kGluLine = 100011, kGluFill = 100012, kGluSilhouette = 100013,
                   kGluSmooth = 100000, kGluFlat = 100001, kGluNone = 100002, kGluOutside = 100020,
                   kGluInside = 100021;

}  // namespace gl11

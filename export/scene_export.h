// scene_export.h - the scene as a glTF asset: the scene graph's 17 nodes as nested glTF nodes,
// each with the mesh its routine draws in its own frame, the routines' colours as materials,
// the sun and the lit lamp as point lights, and the three views as orthographic cameras.
//
// How the scene is read: the export walks the graph as traverse does, in the current GL
// context, with a shape recorder set (objects/shapes.h). The routines run as in a frame, so
// their own glTranslate/glRotate/glScale calls build the matrices; at each piece the recorder
// reads GL's model-view and current colour, and draws nothing. A node's transform is what its
// routine leaves in force for its children, relative to its parent; its mesh is every piece
// its routine drew, each tessellated (export/scene_meshes.h) and carried into the node's
// frame by (the node's matrix)^-1 x (the piece's matrix). The cameras are read the same way,
// from each view's own camera and zoom (render/render.h). So no placement, size or colour is
// written a second time here, and what the file holds is what GL was handed.
//
// Needs: a current GL context (any: the matrices are GL's own arithmetic), the scene graph
// wired (myinit) and the scene state as it is to be written. Does not: draw, touch Dear ImGui
// or a window, or change what the views would show.
#pragma once

#include <string>
#include <vector>

#include "export/gltf_document.h"
#include "options/scene_options.h"

// What the file holds: the scene's roots are "environment" (the graph), the camera nodes
// "Front", "Side" and "Perspective", and the light nodes "sun light" and, while the lamp is
// lit, "lamp light". Meshes are named after their routines, materials too (a routine's second
// colour, the bench legs', is "bench 2"). asset.extras.teaparty_scene maps every scene option
// to its value as a scene file writes it.

// The names of the views' camera nodes, in window order.
extern const char* const GLTF_CAMERA_NAMES[3];

// The scene given (its day cycle derived first), with the generator's name and the options'
// values in it as provenance. Needs a current GL context, whose model-view matrix, matrix mode
// and current colour it leaves as they were; draws nothing, and every global is as it was when
// it returns: the scene is applied only while its routines are walked.
GltfAsset scene_asset(const std::vector<SceneOption>& options, const Scene& scene, const std::string& generator);

// scene_asset written in the format.
std::vector<unsigned char> scene_gltf_bytes(const std::vector<SceneOption>& options, const Scene& scene,
                                            const std::string& generator, GltfFormat format);

// kept_files.h - the bytes of what Ctrl+S and Ctrl+P keep, wherever they go: the scene file
// of the scene as it is now, and the views' pictures with that scene file and the scene as
// binary glTF. The desktop writes them into files (keep.h), the page hands them to the browser
// as downloads; both make them here, so they are the same bytes.
// Depends on: GLUT's view windows (render/), the scene's options and files, the glTF export.
// Does not: touch the file system.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "files/new_folder.h"
#include "scene/scene.h"

// "teaparty-20261216-142005" for the local time when: the name of what one save keeps.
std::string dated_name(std::time_t when);

// The scene file of scene (Scene::capture(): what the panel's controls hold now).
std::vector<unsigned char> scene_bytes(const Scene& scene);

// front.png, side.png and perspective.png at their windows' sizes, teaparty.scene and
// teaparty.glb, all of the same moment; false with why (naming the file) when a view cannot be
// a picture. Draws each view afresh, and leaves the current window as it was.
bool kept_view_files(std::vector<FolderFile>& files, std::string& error);

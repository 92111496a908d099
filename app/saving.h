// saving.h - saving what the viewer shows, from keys over the "Control" panel: Ctrl+S saves
// the scene as a scene file, Ctrl+P the three views' pictures with the scene file that
// reproduces them and the scene as glTF. Each is written whole or not at all; a note on the
// panel names what was written, or says why nothing was, and the viewer goes on either way.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "files/new_folder.h"

class GLUI;

// Makes Ctrl+S and Ctrl+P over panel save into the folder save_dir.
void save_from_panel(GLUI* panel, const std::string& save_dir);

// The scene as it is now (every value the panel's controls are bound to) written as
// save_dir/teaparty-YYYYMMDD-HHMMSS.scene for the local time `when` (with -2, -3, ... before
// ".scene" when that name is taken, never over anything, another viewer's save included). Sets
// path, or error with why nothing was written.
bool save_scene_now(const std::string& save_dir, std::time_t when, std::string& path, std::string& error);

// The views' pictures at their windows' sizes (front.png, side.png, perspective.png), the
// scene (teaparty.scene) and the scene as binary glTF (teaparty.glb) in a new folder save_dir/teaparty-YYYYMMDD-HHMMSS, made under a
// hidden name and renamed into place once everything is in it. Needs the view windows.
bool save_pictures_now(const std::string& save_dir, std::time_t when, std::string& folder, std::string& error);

// One file of a saved folder: its name in the folder and its bytes.
using SavedFile = FolderFile;
// The files, in order, in a new folder save_dir/teaparty-YYYYMMDD-HHMMSS (-2, -3, ... when
// taken, never over anything), filled under a hidden name and renamed into place once
// everything is in it; a stop signal meanwhile takes it away before it ends the viewer. Sets
// folder, or error with why nothing was written. Before it writes, it takes away what saves
// cut short left in save_dir (remove_leftovers). save_scene_now does the same.
bool save_folder_now(const std::string& save_dir, std::time_t when, const std::vector<SavedFile>& files,
                     std::string& folder, std::string& error);

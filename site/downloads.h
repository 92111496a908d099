// downloads.h - what the desktop viewer saves into files, handed to the browser as downloads:
// Ctrl+S over the panel the scene file, Ctrl+P the views' pictures with the scene file and
// teaparty.glb; the same bytes as the desktop's (app/kept_files.h). And a scene file given to
// the page, read by the scene files' own reader.
#pragma once

#include <string>

class GLUI;

// Makes Ctrl+S and Ctrl+P over panel download; a note on the panel says what was handed over.
void download_from_panel(GLUI* panel);

// Sets the scene from a scene file's bytes, read as --scene reads a file called name (the
// start values, then the file's lines, with its limits and messages); "" when read, else the
// reader's message and the scene is as it was.
std::string open_scene_bytes(const std::string& name, const std::string& bytes);

// paths.h - joining and splitting paths as text, without touching the file system.
#pragma once

#include <string>

// name in the folder dir: name alone for "" (the current folder), else dir and name with one
// slash between them ("out" and "out/" both give "out/front.png").
std::string in_folder(const std::string& dir, const std::string& name);

// The folder path names: what comes before its last slash, "/" for a name in the root, "" for a
// name with no folder (the current one). in_folder(folder_of(p), name) is name beside p.
std::string folder_of(const std::string& path);

// output_folder.h - making sure the pictures can be written before any window opens.
#pragma once

#include <string>

// Makes dir (and its missing parents) and proves a file can be created in it. On failure
// returns false with a one-line message, naming the option that gave dir, in error.
bool prepare_output_folder(const std::string& dir, const std::string& option, std::string& error);

// png_file.cpp - PNG output through stb_image_write (Debian's libstb carries its code).
#include "snapshot/png_file.h"

#include <stb_image_write.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

// Encodes the square picture into a temporary file named with the process id, then renames it to
// path; rgb must hold size * size * 3 bytes.
bool write_png(const std::string& path, int size, const std::vector<unsigned char>& rgb, std::string& error) {
  const std::string partial = path + ".partial-" + std::to_string(getpid());
  // The last argument is the stride: rows lie size * 3 bytes apart, without padding.
  if (!stbi_write_png(partial.c_str(), size, size, 3, rgb.data(), size * 3)) {
    std::remove(partial.c_str());
    error = "could not write '" + path + "'";
    return false;
  }
  if (std::rename(partial.c_str(), path.c_str()) != 0) {
    error = "could not write '" + path + "': " + std::strerror(errno);
    std::remove(partial.c_str());
    return false;
  }
  return true;
}

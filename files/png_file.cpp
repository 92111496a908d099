// png_file.cpp - PNG encoding through stb_image_write (Debian's libstb carries its code):
// into memory, for callers that write the bytes themselves and check every write, or into a
// file through a temporary name.
#include "files/png_file.h"

#include <stb_image_write.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

void append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<unsigned char>*>(context);
  const auto* bytes = static_cast<const unsigned char*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<unsigned char> png_bytes(int width, int height, const std::vector<unsigned char>& rgb) {
  std::vector<unsigned char> out;
  stbi_write_png_to_func(append, &out, width, height, 3, rgb.data(), width * 3);
  return out;
}

bool write_png(const std::string& path, int size, const std::vector<unsigned char>& rgb, std::string& error) {
  const std::string partial = path + ".partial-" + std::to_string(getpid());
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

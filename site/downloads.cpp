// downloads.cpp - Ctrl+S and Ctrl+P as downloads, and a scene file opened in the page (see
// downloads.h).
#include "site/downloads.h"

#include <emscripten.h>

#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <vector>

#include "app/kept_files.h"
#include "cli/scene_arguments.h"
#include "glui/glui.h"
#include "options/scene_file.h"
#include "options/scene_options.h"

namespace {

constexpr double kNoteSeconds = 6;

GLUI* download_panel = nullptr;

// The page's Module.download (index.html) makes a Blob of the bytes and starts its download.
EM_JS(void, hand_over, (const char* name, const unsigned char* bytes, int size, const char* type), {
  Module.download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size), UTF8ToString(type));
});

void download(const FolderFile& f) {
  const bool png = f.name.size() > 4 && f.name.compare(f.name.size() - 4, 4, ".png") == 0;
  const bool glb = f.name.size() > 4 && f.name.compare(f.name.size() - 4, 4, ".glb") == 0;
  hand_over(f.name.c_str(), f.bytes.data(), static_cast<int>(f.bytes.size()),
            png ? "image/png" : glb ? "model/gltf-binary" : "text/plain");
}

void note(const std::string& text) {
  std::printf("teaparty: %s\n", text.c_str());
  if (download_panel) download_panel->show_note(text, kNoteSeconds);
}

void on_shortcut(char letter) {
  if (letter == 'S') {
    const FolderFile scene{dated_name(std::time(nullptr)) + ".scene", scene_bytes(Scene::capture())};
    download(scene);
    note("Scene downloaded: " + scene.name);
  } else if (letter == 'P') {
    std::vector<FolderFile> files;
    std::string error;
    if (!kept_view_files(files, error)) {
      note("Views not downloaded: " + error);
      return;
    }
    std::string names;
    for (const FolderFile& f : files) {
      download(f);
      names += (names.empty() ? "" : ", ") + f.name;
    }
    note("Views downloaded: " + names);
  }
}

}  // namespace

void download_from_panel(GLUI* panel) {
  download_panel = panel;
  panel->set_shortcut_handler(on_shortcut);
}

std::string open_scene_bytes(const std::string& name, const std::string& bytes) {
  // The file goes through the reader as a file, so its size limit and messages are the ones
  // --scene gives; in the page's own memory file system, under the name the user knows.
  const bool plain = !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
  const std::string path = plain ? name : "scene";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
    if (f) std::fclose(f);
    return path + ": could not be read into the page";
  }
  std::fclose(f);
  SceneValues values;
  std::string error;
  const bool read = read_scene_option(scene_options(), path, values, error);
  unlink(path.c_str());
  if (!read) return error;
  scene_with_values(scene_options(), values, start_up_scene(scene_options())).apply();
  return "";
}

// command_line.cpp - the viewer's arguments told apart: "--" options are ours, read through the
// scene's own table and files; X's and GLUT's single-dash ones pass through to glutInit.
#include "app/command_line.h"

#include <sys/stat.h>

#include "base/quoted.h"
#include "options/scene_arguments.h"
#include "options/scene_options.h"

namespace {

// The arguments glutInit itself reads, and whether each takes the word after it.
struct GlutArgument {
  const char* name;
  bool takes_value;
};
// Names are compared as whole words, so "-sync" matches but "-sync=1" does not. An entry marked
// true makes the parser hand over two words.
const GlutArgument kGlutArguments[] = {{"-display", true}, {"-geometry", true}, {"-direct", false},
                                       {"-indirect", false}, {"-iconic", false},  {"-gldebug", false},
                                       {"-sync", false}};

// The result points into the static table, so it stays valid; null means the word is not GLUT's.
const GlutArgument* glut_argument(const std::string& arg) {
  for (const GlutArgument& g : kGlutArguments)
    if (arg == g.name) return &g;
  return nullptr;
}

// stat follows symbolic links, so a link to a folder counts as one; a path that cannot be examined
// counts as no folder.
bool is_folder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

// Goes through the words left to right and stops at the first bad one. Only the normal end fills
// in the scene and the closing null, so after false or --help the caller must not use glut_argv.
bool parse_viewer_options(int argc, char** argv, ViewerOptions& options, std::string& error) {
  options = ViewerOptions();
  // These are argv's own pointers, not copies, so argv must outlive options.
  options.glut_argv.push_back(argv[0]);
  SceneValues values;
  bool scene_given = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Ends the parsing at once: words after it go unchecked, while a bad word before it has
    // already failed.
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return true;
    }
    if (const GlutArgument* g = glut_argument(arg)) {
      options.glut_argv.push_back(argv[i]);
      if (g->takes_value) {
        if (i + 1 >= argc) {
          error = arg + " needs a value";
          return false;
        }
        // The value is taken unread, even if it looks like an option, and the loop then steps past
        // it.
        options.glut_argv.push_back(argv[++i]);
      }
      continue;
    }
    if (!option_word(arg, error)) return false;
    const std::vector<SceneOption>& scene = scene_options();
    // Filled once, so that later arguments add to what earlier ones set.
    if (values.empty()) values = start_values(scene);
    switch (read_scene_argument(argc, argv, i, scene, values, error)) {
      case SceneArgument::READ:
        scene_given = true;
        continue;
      case SceneArgument::BAD:
        return false;
      case SceneArgument::OTHER:
        break;
    }
    // For "--save-dir=/tmp" the '=' is at index 10, so 8 characters from index 2 give "save-dir".
    const std::string name = arg.substr(2, arg.find('=') - 2);  // npos - 2 still takes the rest
    if (name != "save-dir") {
      error = "unknown option " + in_quotes("--" + name);
      return false;
    }
    std::string value;
    if (!option_value(argc, argv, i, name, value, error)) return false;
    if (value.empty()) {
      error = "--save-dir needs a folder";
      return false;
    }
    // Checked now, so that a mistyped folder is not found out only at the first save.
    if (!is_folder(value)) {
      error = "--save-dir: " + in_quotes(value, SHOWN_PATH_MAX) + " is not a folder";
      return false;
    }
    // Given twice, the last folder wins, though each must exist.
    options.save_dir = value;
  }
  // The flag is needed because --save-dir alone also fills values with start values.
  if (scene_given) options.scene = values;
  options.glut_argv.push_back(nullptr);
  return true;
}

// The scene options' part comes from the table the parser uses; the other options are typed out
// here and must be kept in step with the parser and kGlutArguments.
std::string viewer_usage_text() {
  return "Usage: teaparty [OPTION]... [GLUT ARGUMENT]...\n"
         "The park with its tea party in three views (\"Front\", \"Side\", \"Perspective\") and the\n"
         "\"Control\" panel. Values not given start as always; the scene then runs as always (the\n"
         "sun moves on from --time unless --moving-sun=0).\n"
         "\n"
         "  --scene FILE      read 'name = value' lines (the names below, without --), as\n"
         "                    teaparty-snapshot --save-scene and Ctrl+S write them; options after\n"
         "                    --scene win over the file, options before it lose\n"
         "  --save-dir DIR    an existing folder for what Ctrl+S and Ctrl+P save (default: the\n"
         "                    current folder)\n"
         "  -h, --help        show this help and exit\n"
         "\n"
         "Over the \"Control\" panel, Ctrl+S saves the scene as teaparty-YYYYMMDD-HHMMSS.scene and\n"
         "Ctrl+P saves the three views as front.png, side.png and perspective.png, with the scene\n"
         "file that reproduces them (teaparty.scene), in a new folder teaparty-YYYYMMDD-HHMMSS.\n"
         "\n"
         "GLUT's own arguments pass through to it: -display DISPLAY, -geometry WxH+X+Y, -direct,\n"
         "-indirect, -iconic, -gldebug, -sync.\n"
         "\n" +
         scene_options_help(scene_options()) +
         "\n"
         "Exit status: 0 ended by Escape, \"Quit\" or a closed window; 2 bad input (no window\n"
         "opened).\n";
}

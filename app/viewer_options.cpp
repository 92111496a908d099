// viewer_options.cpp - the viewer's table of options for the one command-line reader: "--"
// options are ours, the scene's read through its own table and files; X's and GLUT's
// single-dash ones pass through to glutInit.
#include "app/viewer_options.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "base/quoted.h"
#include "cli/command_line.h"
#include "cli/outline_option.h"
#include "cli/scene_arguments.h"
#include "options/scene_options.h"

namespace {

// The arguments glutInit itself reads, and whether each takes the word after it.
struct GlutArgument {
  const char* name;
  bool takes_value;
};
const GlutArgument kGlutArguments[] = {{"-display", true}, {"-geometry", true}, {"-direct", false},
                                       {"-indirect", false}, {"-iconic", false},  {"-gldebug", false},
                                       {"-sync", false}};

// "" when path is a folder, else what it is instead. A missing folder is not made: a slip in
// its name would put every save where nobody looks, so the slip is pointed out at once.
std::string not_a_folder(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? "" : "is not a folder";
  if (errno == ENOENT) return "does not exist: make the folder first, or name one that does";
  if (errno == ENOTDIR) return "is not a folder";
  return std::string("cannot be reached: ") + std::strerror(errno);
}

// The viewer's options, read into options and (the scene's) values. The scene's table is
// built only when a word needs it, so values stays empty unless a scene option or file is read.
CommandLine viewer_command_line(ViewerOptions& options, SceneValues& values) {
  CommandLine line;
  line.text("Usage: teaparty [OPTION]... [GLUT ARGUMENT]...\n");
  line.paragraph("The park with its tea party in three views (\"Front\", \"Side\", \"Perspective\") and the "
                 "\"Control\" panel. Values not given start as always; the scene then runs as always (the sun "
                 "moves on from --time unless --moving-sun=0).");
  line.text("\n");
  line.option("scene", OptionTakes::VALUE, "FILE",
              "read 'name = value' lines (the names below, without --), as teaparty-snapshot --save-scene and "
              "Ctrl+S write them; options after --scene win over the file, options before it lose",
              [&values](const std::string& file, std::string& error) {
                return read_scene_option(scene_options(), file, values, error);
              });
  line.option("save-dir", OptionTakes::VALUE, "DIR",
              "an existing folder for what Ctrl+S and Ctrl+P save (default: the current folder)",
              not_empty("save-dir", "folder", [&options](const std::string& folder, std::string& error) {
                // Checked now, so that a mistyped folder is not found out only at the first save.
                const std::string why = not_a_folder(folder);
                if (!why.empty()) {
                  error = "--save-dir: " + in_quotes(folder, SHOWN_PATH_MAX) + " " + why;
                  return false;
                }
                options.save_dir = folder;
                return true;
              }));
  line.option("check", OptionTakes::NOTHING, "",
              "check the command line and its scene files, then exit (0: all good) without opening a window "
              "or needing a display",
              [&options](const std::string&, std::string&) {
                options.check = true;
                return true;
              });
  add_outline_option(line, options.outline);
  line.help_and_version();
  line.text("\n");
  line.paragraph("Over the \"Control\" panel, Ctrl+S saves the scene as teaparty-YYYYMMDD-HHMMSS.scene and "
                 "Ctrl+P saves the three views as front.png, side.png and perspective.png, with the scene file "
                 "that reproduces them (teaparty.scene) and the scene as glTF 2.0 (teaparty.glb), in a new "
                 "folder teaparty-YYYYMMDD-HHMMSS.");
  line.text("\n");
  line.paragraph("GLUT's own arguments pass through to it: -display DISPLAY, -geometry WxH+X+Y, -direct, "
                 "-indirect, -iconic, -gldebug, -sync.");
  line.text("\n");
  for (const GlutArgument& g : kGlutArguments) line.pass_on(g.name, g.takes_value);
  line.options_when_needed([&values](CommandLine& scene) { add_scene_options(scene, scene_options(), values); });
  line.text("\n");
  line.paragraph("Exit status: 0 ended by Escape, \"Quit\" or a closed window; 2 bad input (no window opened).");
  return line;
}

}  // namespace

bool parse_viewer_options(int argc, char** argv, ViewerOptions& options, std::string& error) {
  options = ViewerOptions();
  SceneValues values;
  CommandLine line = viewer_command_line(options, values);
  const CommandLineRead read = line.read(argc, argv, error);
  if (const std::optional<bool> settled = settled_by_read(read, options.help, options.version)) return *settled;
  if (!values.empty()) {
    const std::vector<SceneOption>& table = scene_options();
    options.scene = scene_with_values(table, values, start_up_scene(table));
  }
  options.glut_argv.push_back(argv[0]);
  options.glut_argv.insert(options.glut_argv.end(), line.passed().begin(), line.passed().end());
  options.glut_argv.push_back(nullptr);
  return true;
}

std::string viewer_usage_text() {
  ViewerOptions options;
  SceneValues values;
  return viewer_command_line(options, values).help();
}

// command_line.h - the one reader of teaparty's command lines (the viewer, teaparty-snapshot
// and teaparty-bench): each program fills in a table of its options, with the lines --help
// shows for each, and the reader goes through the words once, in order, handing each option's
// value to the option's own reading function as it meets it. So a value counts where it
// stands: a later option overrides an earlier one, and "--scene FILE" sets the file's values
// at its place in the line.
//
// What the reader accepts: "--NAME VALUE" and "--NAME=VALUE" for an option that takes a value
// (a next word that starts with "--" is another option, not the value); "--NAME" alone for one
// that takes none; "--NAME" (read as "1") or "--NAME=VALUE" for a switch, which never takes the
// next word; "-h", "--help" or "--version", which end the reading; and single-dash arguments
// of a library the program passes them on to (GLUT's -display, -geometry, -sync, ...), kept in
// their order.
// What it refuses, with one line that quotes the input as base/quoted.h shows it: unknown
// options (with the options a slip away from the name: "unknown option '--tme': did you mean
// --time?"), words that are not options, missing values and values where none are taken
// ("--help=1" too). The first refusal ends the reading, so the message is about the first bad word.
//
// Depends on: base/quoted.h (input shown in messages), base/decimal.h (whole numbers),
// base/text.h (the slips of a name), cli/help_layout.h (the lines of --help).
// Does not: exit, print anything but refuse()'s line, or know any option of its own but -h,
// --help and --version.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"  // listed(), which the programs' tables use for their lists of names

// The exit status of every program for a command line (or its input files) refused.
constexpr int EXIT_BAD_INPUT = 2;

enum class OptionTakes {
  NOTHING,  // "--NAME"; "--NAME=..." is refused: "--NAME takes no value"
  VALUE,    // "--NAME VALUE" or "--NAME=VALUE"; "--NAME needs a value" without one
  SWITCH,   // "--NAME" reads as "1", "--NAME=VALUE" as VALUE (a checkbox: "--wireframe=0")
};

// Reads an option's value into the program's settings; false with the whole one-line
// message in error. An option that takes nothing gets "".
using ReadOption = std::function<bool(const std::string& value, std::string& error)>;

enum class CommandLineRead {
  READ,  // every word read
  HELP,  // -h or --help came before any refusal: print help(), nothing else was read after it
  VERSION,  // --version came before any refusal: print version_line(), nothing read after it
  BAD,   // refused: error holds the one-line reason
};

// What one read settles for a program whose options carry a help and a version flag: a refusal
// settles the parse as failed (false), a request for help or for the version as done (true,
// with that flag set); a line read whole settles nothing (no value), and the program goes on
// to take what was read.
std::optional<bool> settled_by_read(CommandLineRead read, bool& help, bool& version);

class CommandLine {
 public:
  // An option named "--name": what --help shows after its name (value: "FILE", "X,Y"; one
  // that starts with "[" follows the name with no blank: "[=0|1]"), and the words of its help,
  // laid out in its place (cli/help_layout.h). No words: the option has no lines of its own,
  // because a neighbour's cover it or because it is not for users.
  CommandLine& option(const std::string& name, OptionTakes takes, const std::string& value,
                      const std::string& words, ReadOption read);

  // A name people type for the option "--meant" that no slip of a letter or two reaches (another
  // program's word for it: "glb" for "gltf"), offered as "did you mean --meant?" when typed.
  CommandLine& slip(const std::string& typed, const std::string& meant);

  // A line of --help laid out as an option's is, for what the table reads itself ("-h, --help").
  CommandLine& entry(const std::string& left, const std::string& words);

  // The lines of --help for what every program takes: -h, --help and --version.
  CommandLine& help_and_version();

  // Where the words of the entries added from now on start (20 unless set).
  CommandLine& column(size_t column);

  // Lines of --help that belong to no single option, as they are: the usage line, headings,
  // blank lines.
  CommandLine& text(const std::string& help);

  // Words of --help that belong to no single option, wrapped from column indent on, followed
  // by a newline.
  CommandLine& paragraph(const std::string& words, size_t indent = 0);

  // A single-dash argument that is not the program's but a library's, and whether the word after
  // it goes with it ("-display :1"); it and its value are collected in passed().
  CommandLine& pass_on(const std::string& name, bool takes_value);

  // Options (and their lines of --help) that add fills in only when first needed: when a word
  // names none of the others, or for help(). For a table that is costly to build, such as the
  // scene's, which a command line without scene options should not have to build.
  CommandLine& options_when_needed(std::function<void(CommandLine&)> add);

  // Reads argv[1] to argv[argc - 1]. The reading functions run in the order of the words.
  CommandLineRead read(int argc, char** argv, std::string& error);

  // The passed-on arguments read, in their order, pointing into the argv given to read().
  const std::vector<char*>& passed() const { return passed_; }

  // The --help text: every line of text and every option's lines, in the order added.
  std::string help();

 private:
  struct Entry {
    std::string name;  // "" for lines of text and for a part filled in when needed
    OptionTakes takes = OptionTakes::NOTHING;
    std::string help;
    ReadOption read;
    std::function<void(CommandLine&)> add_later;
    std::shared_ptr<CommandLine> later;  // what add_later filled in, once it has run
  };
  struct PassedOn {
    std::string name;
    bool takes_value;
  };

  const Entry* find(const std::string& name);
  // Every option's name, the parts filled in when needed included.
  void names(std::vector<std::string>& out);
  // ": did you mean --time?" for a name a slip away from one or more options' ("--tme"),
  // else "".
  std::string near_names(const std::string& typed);
  CommandLine& filled(Entry& e);
  bool read_word(int argc, char** argv, int& i, std::string& error);

  std::vector<Entry> entries_;
  size_t column_ = 20;
  std::vector<PassedOn> pass_on_;
  std::vector<std::pair<std::string, std::string>> slips_;  // typed, meant
  std::vector<char*> passed_;
};

// read, for an option whose value names something and so must not be empty: "--NAME needs a
// WHAT" for "--out=" ("--out needs a folder").
ReadOption not_empty(const std::string& name, const std::string& what, ReadOption read);

// What --version prints for program: "teaparty 1.2.0", and in a build from git the commit it
// was built from ("teaparty 1.2.0 (git 9b5cf7e)"), with a newline.
std::string version_line(const std::string& program);

// Says on standard error, in the one style of every program, that its input is refused:
// "program: message (see --help)". Returns EXIT_BAD_INPUT.
int refuse(const char* program, const std::string& message);

// Reads text as a whole number from low to high for the option named "--name"; on failure the
// message names the option and the input: "--size: '12x' is not a whole number",
// "--size: 15 is outside 16 to 4096".
bool read_whole_number(const std::string& name, const std::string& text, long low, long high, long& out,
                       std::string& error);

// The reading function of an option "--name" that takes a whole number from low to high into out.
template <typename Whole>
ReadOption whole_number(const std::string& name, long low, long high, Whole& out) {
  return [name, low, high, &out](const std::string& value, std::string& error) {
    long n = 0;
    if (!read_whole_number(name, value, low, high, n, error)) return false;
    out = static_cast<Whole>(n);
    return true;
  };
}

// The reading function of an option "--name" that takes one of names, handing its index to
// choose; anything else is refused with all of them named: "--view: unknown view 'top'
// (front, side, perspective or all)".
ReadOption one_of(const std::string& name, const std::string& noun, const std::vector<std::string>& names,
                  std::function<void(size_t)> choose);

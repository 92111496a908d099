// command_line.cpp - reading a command line against a program's table of options.
#include "cli/command_line.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/decimal.h"
#include "base/quoted.h"
#include "cli/help_layout.h"

CommandLine& CommandLine::slip(const std::string& typed, const std::string& meant) {
  slips_.emplace_back(typed, meant);
  return *this;
}

CommandLine& CommandLine::option(const std::string& name, OptionTakes takes, const std::string& value,
                                 const std::string& words, ReadOption read) {
  Entry e;
  e.name = name;
  e.takes = takes;
  const std::string left = "--" + name + (value.empty() || value[0] == '[' ? "" : " ") + value;
  if (!words.empty()) e.help = help_entry(left, words, column_);
  e.read = std::move(read);
  entries_.push_back(std::move(e));
  return *this;
}

CommandLine& CommandLine::entry(const std::string& left, const std::string& words) {
  return text(help_entry(left, words, column_));
}

CommandLine& CommandLine::help_and_version() {
  entry("-h, --help", "show this help and exit");
  return entry("--version", "show the version and exit");
}

CommandLine& CommandLine::column(size_t column) {
  column_ = column;
  return *this;
}

CommandLine& CommandLine::text(const std::string& help) {
  Entry e;
  e.help = help;
  entries_.push_back(std::move(e));
  return *this;
}

CommandLine& CommandLine::paragraph(const std::string& words, size_t indent) {
  return text(std::string(indent, ' ') + wrapped(words, indent, indent));
}

CommandLine& CommandLine::pass_on(const std::string& name, bool takes_value) {
  pass_on_.push_back({name, takes_value});
  return *this;
}

CommandLine& CommandLine::options_when_needed(std::function<void(CommandLine&)> add) {
  Entry e;
  e.add_later = std::move(add);
  entries_.push_back(std::move(e));
  return *this;
}

CommandLine& CommandLine::filled(Entry& e) {
  if (!e.later) {
    e.later = std::make_shared<CommandLine>();
    e.add_later(*e.later);
  }
  return *e.later;
}

// The options at hand first, so that a part filled in when needed is filled only for a name
// that none of them has.
const CommandLine::Entry* CommandLine::find(const std::string& name) {
  for (const Entry& e : entries_)
    if (!e.name.empty() && e.name == name) return &e;
  for (Entry& e : entries_)
    if (e.add_later)
      if (const Entry* found = filled(e).find(name)) return found;
  return nullptr;
}

void CommandLine::names(std::vector<std::string>& out) {
  for (Entry& e : entries_) {
    if (!e.name.empty()) out.push_back(e.name);
    if (e.add_later) filled(e).names(out);
  }
}

// A slip is one or two edits from what was meant (base/text.h); a word of another program's
// for one of ours is named by the program (slip()).
std::string CommandLine::near_names(const std::string& typed) {
  if (typed.size() < 3) return "";  // no slip to find: the parts filled when needed stay unfilled
  std::vector<std::string> all, nearest;
  names(all);
  for (const std::string& name : slips_of(typed, all)) nearest.push_back("--" + name);
  for (const auto& s : slips_)
    if (s.first == typed && std::find(nearest.begin(), nearest.end(), "--" + s.second) == nearest.end())
      nearest.push_back("--" + s.second);
  return nearest.empty() ? "" : ": did you mean " + listed(nearest) + "?";
}

bool CommandLine::read_word(int argc, char** argv, int& i, std::string& error) {
  const std::string word = argv[i];
  for (const PassedOn& p : pass_on_) {
    if (word != p.name) continue;
    if (p.takes_value && i + 1 >= argc) {
      error = word + " needs a value";
      return false;
    }
    passed_.push_back(argv[i]);
    if (p.takes_value) passed_.push_back(argv[++i]);
    return true;
  }
  if (word.empty() || word[0] != '-') {
    error = "unexpected argument " + in_quotes(word) + " (options start with --)";
    return false;
  }
  if (word.rfind("--", 0) != 0 || word.size() == 2) {
    // "-time 14": one dash short of an option.
    error = "unknown option " + in_quotes(word) + (word.rfind("--", 0) == 0 ? "" : near_names(word.substr(1)));
    return false;
  }
  const size_t eq = word.find('=');
  const std::string name = word.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
  const Entry* option = find(name);
  if (!option) {
    error = "unknown option " + in_quotes("--" + name) + near_names(name);
    return false;
  }
  std::string value;
  switch (option->takes) {
    case OptionTakes::NOTHING:
      if (eq != std::string::npos) {
        error = "--" + name + " takes no value";
        return false;
      }
      break;
    case OptionTakes::SWITCH:
      value = eq == std::string::npos ? "1" : word.substr(eq + 1);
      break;
    case OptionTakes::VALUE:
      if (eq != std::string::npos) {
        value = word.substr(eq + 1);
      } else if (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0) {
        // A following option is not taken for a value: "--time --wireframe" lacks the time.
        error = "--" + name + " needs a value";
        return false;
      } else {
        value = argv[++i];
      }
      break;
  }
  return option->read(value, error);
}

CommandLineRead CommandLine::read(int argc, char** argv, std::string& error) {
  passed_.clear();
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--help" || word == "-h") return CommandLineRead::HELP;
    if (word == "--version") return CommandLineRead::VERSION;
    for (const char* own : {"--help=", "--version="}) {
      if (word.rfind(own, 0) == 0) {
        error = word.substr(0, word.find('=')) + " takes no value";
        return CommandLineRead::BAD;
      }
    }
    if (!read_word(argc, argv, i, error)) return CommandLineRead::BAD;
  }
  return CommandLineRead::READ;
}

std::string CommandLine::help() {
  std::string text;
  for (Entry& e : entries_) text += e.add_later ? filled(e).help() : e.help;
  return text;
}

ReadOption not_empty(const std::string& name, const std::string& what, ReadOption read) {
  return [name, what, read](const std::string& value, std::string& error) {
    if (value.empty()) {
      error = "--" + name + " needs a " + what;
      return false;
    }
    return read(value, error);
  };
}

// Made at build time from the project's version and the commit checked out (cli/version.cmake).
extern const char* const teaparty_version;
extern const char* const teaparty_commit;

std::string version_line(const std::string& program) {
  const std::string commit = teaparty_commit;
  return program + " " + teaparty_version + (commit.empty() ? "" : " (git " + commit + ")") + "\n";
}

int refuse(const char* program, const std::string& message) {
  std::fprintf(stderr, "%s: %s (see --help)\n", program, message.c_str());
  return EXIT_BAD_INPUT;
}

bool read_whole_number(const std::string& name, const std::string& text, long low, long high, long& out,
                       std::string& error) {
  if (!parse_whole_number(text, out)) {
    error = "--" + name + ": " + in_quotes(text) + " is not a whole number";
    return false;
  }
  if (out < low || out > high) {
    error = "--" + name + ": " + shown(text) + " is outside " + std::to_string(low) + " to " + std::to_string(high);
    return false;
  }
  return true;
}

ReadOption one_of(const std::string& name, const std::string& noun, const std::vector<std::string>& names,
                  std::function<void(size_t)> choose) {
  return [name, noun, names, choose](const std::string& value, std::string& error) {
    for (size_t i = 0; i < names.size(); ++i) {
      if (value == names[i]) {
        choose(i);
        return true;
      }
    }
    error = "--" + name + ": unknown " + noun + " " + in_quotes(value) + " (" + listed(names) + ")";
    return false;
  };
}

std::optional<bool> settled_by_read(CommandLineRead read, bool& help, bool& version) {
  switch (read) {
    case CommandLineRead::BAD:
      return false;
    case CommandLineRead::HELP:
      help = true;
      return true;
    case CommandLineRead::VERSION:
      version = true;
      return true;
    case CommandLineRead::READ:
      break;
  }
  return std::nullopt;
}

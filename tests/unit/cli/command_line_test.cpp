// cli_command_line_test.cpp - the command-line reader on a small table of its own: which words
// reach which option with which value, in what order, what passes on, what is refused and
// with what message; a part filled in only when needed; --help as the table's lines in order.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "tests/helpers/command_line_words.h"

namespace {

// A table with one option of each kind, a switch, a part filled in when needed and a passed-on
// argument with a value and one without. Every read is logged as "name=value", in order; an
// option named "bad" refuses every value.
struct Fixture {
  std::vector<std::string> log;
  int later_filled = 0;
  CommandLine line;

  Fixture() {
    auto logged = [this](const std::string& name) {
      return [this, name](const std::string& value, std::string&) {
        log.push_back(name + "=" + value);
        return true;
      };
    };
    line.text("Usage: fixture\n");
    line.option("size", OptionTakes::VALUE, "N", "size", logged("size"));
    line.option("tile", OptionTakes::NOTHING, "", "tile", logged("tile"));
    line.option("wireframe", OptionTakes::SWITCH, "[=0|1]", "", logged("wireframe"));
    line.option("bad", OptionTakes::VALUE, "", "", [](const std::string& value, std::string& error) {
      error = "--bad: '" + value + "' is never right";
      return false;
    });
    line.pass_on("-display", true).pass_on("-sync", false);
    line.options_when_needed([this, logged](CommandLine& more) {
      ++later_filled;
      more.option("time", OptionTakes::VALUE, "X", "(filled in)", logged("time"));
    });
    line.text("End.\n");
  }
};

}  // namespace

TEST(CommandLineReader, TableOfLines) {
  const CommandLineRead READ = CommandLineRead::READ, HELP = CommandLineRead::HELP, BAD = CommandLineRead::BAD,
                        VERSION = CommandLineRead::VERSION;
  // words | outcome | message | reads in order | passed on | the part filled in
  const struct {
    std::vector<std::string> words;
    CommandLineRead outcome;
    std::string error;
    std::vector<std::string> reads;
    std::vector<std::string> passed;
    bool filled;
  } cases[] = {
      {{}, READ, "", {}, {}, false},
      {{"--size", "3", "--size=4", "--size="}, READ, "", {"size=3", "size=4", "size="}, {}, false},
      {{"--size", "-3", "--size", "-"}, READ, "", {"size=-3", "size=-"}, {}, false},  // one dash: a value
      {{"--size=a=b"}, READ, "", {"size=a=b"}, {}, false},
      {{"--size"}, BAD, "--size needs a value", {}, {}, false},
      {{"--size", "--tile"}, BAD, "--size needs a value", {}, {}, false},
      {{"--tile"}, READ, "", {"tile="}, {}, false},
      {{"--tile=1"}, BAD, "--tile takes no value", {}, {}, false},
      {{"--tile", "3"}, BAD, "unexpected argument '3' (options start with --)", {"tile="}, {}, false},
      {{"--wireframe", "--wireframe=0", "--wireframe="}, READ, "", {"wireframe=1", "wireframe=0", "wireframe="}, {}, false},
      {{"--wireframe", "0"}, BAD, "unexpected argument '0' (options start with --)", {"wireframe=1"}, {}, false},
      {{"--time", "3", "--size", "4", "--time=5"}, READ, "", {"time=3", "size=4", "time=5"}, {}, true},
      {{"--size", "1", "--bad", "x", "--size", "2"}, BAD, "--bad: 'x' is never right", {"size=1"}, {}, false},
      {{"-display", ":7", "--size", "2", "-sync", "-display", "--size"}, READ, "", {"size=2"},
       {"-display", ":7", "-sync", "-display", "--size"}, false},
      {{"-display"}, BAD, "-display needs a value", {}, {}, false},
      {{"-display=:7"}, BAD, "unknown option '-display=:7'", {}, {}, true},
      {{"-x"}, BAD, "unknown option '-x'", {}, {}, false},
      {{"-"}, BAD, "unknown option '-'", {}, {}, false},
      {{"--"}, BAD, "unknown option '--'", {}, {}, false},
      {{""}, BAD, "unexpected argument '' (options start with --)", {}, {}, false},
      {{"--colour=red"}, BAD, "unknown option '--colour'", {}, {}, true},
      {{"--Size", "3"}, BAD, "unknown option '--Size': did you mean --size?", {}, {}, true},
      // A slip of a letter or two names the options meant, the part filled in included; a
      // short or far name names none.
      {{"--tme", "3"}, BAD, "unknown option '--tme': did you mean --time?", {}, {}, true},
      {{"--tiem=3"}, BAD, "unknown option '--tiem': did you mean --time?", {}, {}, true},
      {{"--tie"}, BAD, "unknown option '--tie': did you mean --tile or --time?", {}, {}, true},
      {{"--wirefrmae"}, BAD, "unknown option '--wirefrmae': did you mean --wireframe?", {}, {}, true},
      {{"-time", "3"}, BAD, "unknown option '-time': did you mean --time?", {}, {}, true},
      {{"--ti"}, BAD, "unknown option '--ti'", {}, {}, true},
      {{"--tilesize"}, BAD, "unknown option '--tilesize'", {}, {}, true},
      {{"-t"}, BAD, "unknown option '-t'", {}, {}, false},
      {{"--col\x1b[31mour"}, BAD, "unknown option '--col\\x1b[31mour'", {}, {}, true},
      {{"picture.png"}, BAD, "unexpected argument 'picture.png' (options start with --)", {}, {}, false},
      {{"--size", "1", "--help", "--size", "2"}, HELP, "", {"size=1"}, {}, false},
      {{"--size", "1", "-h", "--bogus"}, HELP, "", {"size=1"}, {}, false},
      {{"--bogus", "--help"}, BAD, "unknown option '--bogus'", {}, {}, true},
      {{"--help=1"}, BAD, "--help takes no value", {}, {}, false},
      {{"--size", "1", "--help="}, BAD, "--help takes no value", {"size=1"}, {}, false},
      {{"--size", "1", "--version", "--bogus"}, VERSION, "", {"size=1"}, {}, false},
      {{"--bogus", "--version"}, BAD, "unknown option '--bogus'", {}, {}, true},
      {{"--version=1"}, BAD, "--version takes no value", {}, {}, false},
      {{"--versions"}, BAD, "unknown option '--versions'", {}, {}, true},
  };
  for (const auto& c : cases) {
    Fixture f;
    std::vector<std::string> words = c.words;
    words.insert(words.begin(), "fixture");
    std::vector<char*> argv = argv_of(words);
    std::string error;
    EXPECT_EQ(f.line.read(static_cast<int>(words.size()), argv.data(), error), c.outcome)
        << "[" << line_of(c.words) << "] " << error;
    if (c.outcome == BAD) {
      EXPECT_EQ(error, c.error) << line_of(c.words);
    }
    EXPECT_EQ(f.log, c.reads) << line_of(c.words);
    std::vector<std::string> passed(f.line.passed().begin(), f.line.passed().end());
    EXPECT_EQ(passed, c.passed) << line_of(c.words);
    EXPECT_EQ(f.later_filled, c.filled ? 1 : 0) << line_of(c.words);
  }
}

// --help is every line in the order added, each option laid out from its name, what it takes
// and its words (none: no line), the part filled in when needed in its place, and filling it
// in happens once however often it is needed.
TEST(CommandLineReader, HelpIsTheLinesInOrderAndTheLaterPartIsFilledOnce) {
  Fixture f;
  EXPECT_EQ(f.line.help(),
            "Usage: fixture\n"
            "  --size N          size\n"
            "  --tile            tile\n"
            "  --time X          (filled in)\n"
            "End.\n");
  std::vector<std::string> words = {"fixture", "--time", "1", "--nothing"};
  std::vector<char*> argv = argv_of(words);
  std::string error;
  EXPECT_EQ(f.line.read(4, argv.data(), error), CommandLineRead::BAD);
  EXPECT_EQ(f.log, std::vector<std::string>{"time=1"});
  EXPECT_EQ(f.later_filled, 1);
}

TEST(CommandLineReader, WholeNumbers) {
  // text | accepted | value or message
  const struct {
    const char* text;
    bool ok;
    long value;
    const char* error;
  } cases[] = {
      {"16", true, 16, ""},
      {"4096", true, 4096, ""},
      {"15", false, 0, "--size: 15 is outside 16 to 4096"},
      {"4097", false, 0, "--size: 4097 is outside 16 to 4096"},
      {"-20", false, 0, "--size: -20 is outside 16 to 4096"},
      {"0x100", false, 0, "--size: '0x100' is not a whole number"},
      {"400.5", false, 0, "--size: '400.5' is not a whole number"},
      {"", false, 0, "--size: '' is not a whole number"},
      {"1\n2", false, 0, "--size: '1\\n2' is not a whole number"},
  };
  for (const auto& c : cases) {
    long out = -1;
    std::string error;
    EXPECT_EQ(read_whole_number("size", c.text, 16, 4096, out, error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(out, c.value) << c.text;
    } else {
      EXPECT_EQ(error, c.error) << c.text;
    }
  }
}

TEST(CommandLineReader, OneOfNames) {
  EXPECT_EQ(listed({"all"}), "all");
  EXPECT_EQ(listed({"pass", "floor"}), "pass or floor");
  EXPECT_EQ(listed({"front", "side", "perspective", "all"}), "front, side, perspective or all");
  size_t chosen = 99;
  const ReadOption read = one_of("view", "view", {"front", "side", "all"}, [&chosen](size_t i) { chosen = i; });
  std::string error;
  EXPECT_TRUE(read("side", error));
  EXPECT_EQ(chosen, 1u);
  // word | message
  const struct {
    const char* word;
    const char* error;
  } refused[] = {
      {"top", "--view: unknown view 'top' (front, side or all)"},
      {"Side", "--view: unknown view 'Side' (front, side or all)"},
      {"", "--view: unknown view '' (front, side or all)"},
      {"side\t", "--view: unknown view 'side\\t' (front, side or all)"},
  };
  for (const auto& c : refused) {
    chosen = 99;
    EXPECT_FALSE(read(c.word, error)) << c.word;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(chosen, 99u) << c.word;
  }
}

// What a read settles for a program's parse: a refusal fails it, a request answers it with its
// flag set (and only that one), a whole line leaves the rest to the program.
TEST(CommandLineReader, WhatAReadSettles) {
  // read | settled | help | version
  const struct {
    CommandLineRead read;
    std::optional<bool> settled;
    bool help, version;
  } cases[] = {
      {CommandLineRead::READ, std::nullopt, false, false},
      {CommandLineRead::HELP, true, true, false},
      {CommandLineRead::VERSION, true, false, true},
      {CommandLineRead::BAD, false, false, false},
  };
  for (const auto& c : cases) {
    bool help = false, version = false;
    EXPECT_EQ(settled_by_read(c.read, help, version), c.settled) << static_cast<int>(c.read);
    EXPECT_EQ(help, c.help) << static_cast<int>(c.read);
    EXPECT_EQ(version, c.version) << static_cast<int>(c.read);
  }
}

// address.cpp - the page's address read as a command line, and written back (see address.h).
#include "site/address.h"

#include "cli/command_line.h"
#include "cli/outline_option.h"
#include "cli/scene_arguments.h"

AddressRead read_address_words(const std::vector<std::string>& words, SceneValues& values, std::string& error,
                               bool* outline) {
  CommandLine line;
  bool outline_asked = false;
  add_outline_option(line, outline_asked);
  line.options_when_needed([&values](CommandLine& scene) { add_scene_options(scene, scene_options(), values); });
  std::vector<std::string> kept(words);
  std::vector<char*> argv;
  static char program[] = "teaparty";
  argv.push_back(program);
  for (std::string& w : kept) argv.push_back(w.data());
  argv.push_back(nullptr);
  switch (line.read(static_cast<int>(kept.size()) + 1, argv.data(), error)) {
    case CommandLineRead::READ:
      if (outline) *outline = outline_asked;
      return AddressRead::READ;
    case CommandLineRead::HELP:
      error = line.help();
      return AddressRead::HELP;
    case CommandLineRead::VERSION:
      error = version_line("teaparty");
      return AddressRead::HELP;
    case CommandLineRead::BAD:
      break;
  }
  values.clear();  // a refused address starts the scene as always
  return AddressRead::BAD;
}

std::string address_escaped(const std::string& text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~' || c == ',') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string view_address(const std::vector<SceneOption>& options, const SceneValues& values) {
  std::string address;
  for (size_t i = 0; i < options.size() && i < values.size(); ++i) {
    const SceneOption& o = options[i];
    if (values[i] == o.start) continue;
    address += address.empty() ? '?' : '&';
    address += address_escaped(o.name) + "=" + address_escaped(scene_value_text(o, values[i]));
  }
  return address;
}

std::vector<std::string> address_words(const std::string& address) {
  std::vector<std::string> words;
  size_t start = !address.empty() && address[0] == '?' ? 1 : 0;
  while (start < address.size()) {
    size_t end = address.find('&', start);
    if (end == std::string::npos) end = address.size();
    std::string word = "--";
    for (size_t i = start; i < end; ++i) {
      const auto hex = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      };
      if (address[i] == '%' && i + 2 < end && hex(address[i + 1]) >= 0 && hex(address[i + 2]) >= 0) {
        word += static_cast<char>(hex(address[i + 1]) * 16 + hex(address[i + 2]));
        i += 2;
      } else {
        word += address[i];
      }
    }
    if (word != "--") words.push_back(word);
    start = end + 1;
  }
  return words;
}

std::string link_to_this_view() {
  const std::vector<SceneOption>& options = scene_options();
  const Scene now = Scene::capture();
  const std::string address = view_address(options, scene_values_of(options, now));
  SceneValues back;
  std::string error;
  if (read_address_words(address_words(address), back, error) == AddressRead::READ && !back.empty())
    scene_with_values(options, back, now).apply();
  return address;
}

// address.cpp - the page's address read as a command line, and written back (see address.h).
#include "site/address.h"

#include "cli/command_line.h"
#include "cli/scene_arguments.h"

AddressRead read_address_words(const std::vector<std::string>& words, SceneValues& values, std::string& error) {
  CommandLine line;
  line.options_when_needed([&values](CommandLine& scene) { add_scene_options(scene, scene_options(), values); });
  std::vector<std::string> kept(words);
  std::vector<char*> argv;
  static char program[] = "teaparty";
  argv.push_back(program);
  for (std::string& w : kept) argv.push_back(w.data());
  argv.push_back(nullptr);
  switch (line.read(static_cast<int>(kept.size()) + 1, argv.data(), error)) {
    case CommandLineRead::READ:
      return AddressRead::READ;
    case CommandLineRead::HELP:
      error = scene_options_help(scene_options());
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

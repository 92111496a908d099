// address.h - the page's address as the scene's command line: "?time=14&wireframe=1" holds the
// words "--time=14 --wireframe=1", read by the one command-line reader with the scene's own
// options (names, grammar, limits and messages as teaparty's); and the address of the scene as
// it is now, which reads back to the same values.
// Depends on: cli/ (the reader, the scene's options), options/ (values and their text).
// Does not: touch the page; the page turns its address into words (index.html).
#pragma once

#include <string>
#include <vector>

#include "options/scene_options.h"

enum class AddressRead { READ, HELP, BAD };

// Reads words ("--time=14", ...) into values (left empty when none is given: the scene starts
// as always). BAD with the reader's one-line message in error; HELP with the options' help
// text in error, for "?help".
AddressRead read_address_words(const std::vector<std::string>& words, SceneValues& values, std::string& error);

// "?time=14&wireframe=1": every option whose value differs from its start value, as
// scene_value_text writes it (so it reads back bit for bit), in the options' order; "" when
// every value is at its start.
std::string view_address(const std::vector<SceneOption>& options, const SceneValues& values);

// text with every byte but letters, digits and "-._~," as %XX: a value as an address holds it.
std::string address_escaped(const std::string& text);

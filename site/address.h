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
// as always), and "--outline" (the viewer's switch for its "Scene Graph" window, read by the
// same entry) into outline when given one. BAD with the reader's one-line message in error;
// HELP with the options' help text in error, for "?help".
AddressRead read_address_words(const std::vector<std::string>& words, SceneValues& values, std::string& error,
                               bool* outline = nullptr);

// "?time=14&wireframe=1": every option whose value differs from its start value, as
// scene_value_text writes it (so it reads back bit for bit), in the options' order; "" when
// every value is at its start.
std::string view_address(const std::vector<SceneOption>& options, const SceneValues& values);

// The words an address stands for, as the page makes them of its own: "?a=1&b" is "--a=1 --b",
// %XX decoded ("+" stays: the page's links write a blank as %20).
std::vector<std::string> address_words(const std::string& address);

// The address of the scene as it is now (view_address of the live values), with the scene set
// to what that address reads back to: a turn the arcball has drifted from every rotation an
// axis and degrees give (after long spinning) becomes the nearest such rotation, so the view
// shows what the link reopens, pixel for pixel.
std::string link_to_this_view();

// text with every byte but letters, digits and "-._~," as %XX: a value as an address holds it.
std::string address_escaped(const std::string& text);

// outline_option.cpp - the "Scene Graph" window's switch (outline_option.h).
#include "cli/outline_option.h"

#include <string>

#include "base/quoted.h"

void add_outline_option(CommandLine& line, bool& outline) {
  line.option("outline", OptionTakes::SWITCH, "[=0|1]",
              "open the \"Scene Graph\" window beside the panel: the walk's nodes in order; the pointer on "
              "one lights it up in the views; the walk step by step (G in a view opens or hides it)",
              [&outline](const std::string& value, std::string& error) {
                if (value != "0" && value != "1") {
                  error = "--outline: " + in_quotes(value) + " is not 0 or 1";
                  return false;
                }
                outline = value == "1";
                return true;
              });
}

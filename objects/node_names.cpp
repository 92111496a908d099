// node_names.cpp - the nodes' names from the graph's one list of them.
#include "objects/node_names.h"

#include <cstdio>

std::string routine_name(const treenode* node) {
  static const struct {
    const treenode* node;
    const char* name;
  } kNodes[] = {
#define TEAPARTY_NODE_NAME(name) {&name, #name},
      TEAPARTY_SCENE_NODES(TEAPARTY_NODE_NAME)
#undef TEAPARTY_NODE_NAME
  };
  for (const auto& n : kNodes) {
    if (n.node != node) continue;
    std::string name = n.name;
    name.resize(name.size() - 5);  // "_node"
    return name == "env" ? "environment" : name;
  }
  char text[32];
  std::snprintf(text, sizeof text, "node %p", static_cast<const void*>(node));
  return text;
}

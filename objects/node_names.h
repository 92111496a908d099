// node_names.h - what the scene graph's nodes are called where people read them: the outline's
// rows, the glTF file's nodes, teaparty-snapshot's --highlight.
#pragma once

#include <string>

#include "objects/graph.h"

// The routine a node draws with, as it is called ("trunk", "environment" for env_node); the
// node's address in hex for a node that is not one of the scene's 17.
std::string routine_name(const treenode* node);

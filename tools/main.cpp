// dorvane-tools: authoring and balancing commands over the content folder.
#include "tools/ToolCommands.h"

#include <iostream>

int main(int argc, char** argv) { return Dorvane::Tools::RunTool(argc, argv, std::cout, std::cerr); }

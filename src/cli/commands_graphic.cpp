#include "cli/cli.h"

namespace lettrix::cli {

std::vector<Command> GraphicCommands() { return {}; }

}  // namespace lettrix::cli

#include "cli/cli.h"

namespace lettrix::cli {

std::vector<Command> CodeCommands() { return {}; }

}  // namespace lettrix::cli

// The murcli program: the real engines, other copies, the terminal and the
// system clipboard wired into one run.
#pragma once

namespace wb::murcli {

int RunProgram(int argc, char** argv);

}  // namespace wb::murcli

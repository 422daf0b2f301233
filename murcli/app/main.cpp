// murcli: the console speech tool.
#include "murcli/app/program.h"

int main(int argc, char** argv) { return wb::murcli::RunProgram(argc, argv); }

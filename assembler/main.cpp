// assembler <assembly-code-file> <machine-code-file>
#include "assembler/driver.h"

// PROGRAM_NAME: the name this build of the program is installed under, set by the build.

int main(int argc, char **argv) { return assembler_main(argc, argv, PROGRAM_NAME); }

// assembler <assembly-code-file> <machine-code-file>
#include "driver.h"

int main(int argc, char **argv) { return assembler_main(argc, argv); }

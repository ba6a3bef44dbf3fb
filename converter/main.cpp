#include "converter/driver.h"

// PROGRAM_NAME: the name this build of the program is installed under, set by the build.

int main(int argc, char **argv) { return tbl2html_main(argc, argv, PROGRAM_NAME); }

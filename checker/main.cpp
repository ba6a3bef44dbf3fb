/*
 * Hands the command line to check_main and returns its status.
 */
#include "checker/driver.h"

int main(int argc, char **argv) { return check_main(argc, argv); }

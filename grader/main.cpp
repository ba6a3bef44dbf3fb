/*
 * Hands the command line to grade_main and returns its status.
 */
#include "grader/driver.h"

int main(int argc, char **argv) { return grade_main(argc, argv); }

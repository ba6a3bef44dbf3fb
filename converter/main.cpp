#include "driver.h"

int main(int argc, char **argv) { return tbl2html_main(argc, argv); }

#include "driver.h"

// The one place the two builds differ: FORWARDING is 1 for tavrin-fwd.
int main(int argc, char **argv) { return simulator_main(argc, argv, FORWARDING != 0); }

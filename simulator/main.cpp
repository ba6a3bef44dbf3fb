#include "simulator/driver.h"

// The one place the two builds differ, set by the build: PROGRAM_NAME, the
// name the program is installed under, and FORWARDING, 1 for tavrin-fwd.
int main(int argc, char **argv) {
    return simulator_main(argc, argv, PROGRAM_NAME, FORWARDING != 0);
}

# The machine-code files the simulators' additions are tested on, sourced by
# those tests with `bin` (the built programs) and `scratch` (a folder of
# their own) set: every golden case's, every example's, and forty generated
# programs. Leaves them in the array `inputs`; an example's listing lies
# beside its machine code, as NAME.lst.
#
# The generated programs: random instructions on r0..r3 with small
# immediates (loops, stale reads, stores and loads in and out of range, jumps
# astray), then the halt word and a data word; the same on every run.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
inputs=("$root"/tests/golden/tavrin*/*/*.hex)
for source in "$root"/examples/*.asm; do
    hex=$scratch/$(basename "$source" .asm).hex
    "$bin/assembler" --listing "${hex%.hex}.lst" "$source" "$hex"
    inputs+=("$hex")
done
awk 'BEGIN {
    srand(10)
    for (p = 1; p <= 40; p++) {
        file = sprintf("'"$scratch"'/generated-%02d.hex", p)
        for (n = 4 + int(rand() * 16); n > 0; n--)
            printf "%04x\n", int(rand() * 8) * 8192 + int(rand() * 4) * 1024 + int(rand() * 4) * 128 + int(rand() * 16) >file
        printf "e071\n%04x\n", int(rand() * 65536) >file
        close(file)
    }
}'
inputs+=("$scratch"/generated-*.hex)

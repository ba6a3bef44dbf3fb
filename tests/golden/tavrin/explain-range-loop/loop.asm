# A loop that stores outside memory on every pass: one paragraph for the
# store in each run, naming its cycles, not one paragraph per pass.
        addi r1, r0, 4
        lui  r2, 576
        nop
loop:   sw   r1, r2, 0          # word 576 and up: outside the 512-word memory
        addi r2, r2, 1
        addi r1, r1, -1
        nop
        bne  r1, r0, loop
        halt

        addi r2, r0, 8
        lw r1, 4(r2), 0
        halt

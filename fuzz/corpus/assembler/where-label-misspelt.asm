loop:   addi r1, r1, -1
        bne r1, r0, lopp
        halt

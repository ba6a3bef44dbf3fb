loop:   addi r1, r1, 1
        bne r0, r0, loop
        halt

        bne r1, r0, skip
        addi r1, r0, 1
skip    halt

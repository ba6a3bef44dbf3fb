        addi r1, r0, 3
1st:    addi r1, r1, -1
        bne r1, r0, 1st
        halt

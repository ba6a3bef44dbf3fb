        addi r1, r0, 3
top     addi r1, r1, -1
        bne r1, r0, top
        halt

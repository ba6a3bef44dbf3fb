        addi r1, r0, 3
loop :  addi r1, r1, -1
        bne r1, r0, loop
        halt

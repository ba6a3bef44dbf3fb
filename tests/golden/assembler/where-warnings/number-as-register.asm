        addi r1, r0, 5
        add r1, r1, 1
        halt

        addi r1, r0, 7
        sw r1, r2, 4(r0)
        halt

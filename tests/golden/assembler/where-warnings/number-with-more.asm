        addi r1, r0, 08
        lui r2, 1e3
        halt

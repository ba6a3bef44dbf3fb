        addi r1, r2

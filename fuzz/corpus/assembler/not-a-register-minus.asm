addi r-1, r0, 1

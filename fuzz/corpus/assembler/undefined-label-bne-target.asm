bne r1, r0, nowhere

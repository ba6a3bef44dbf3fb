nop
bne r9, r1, 64

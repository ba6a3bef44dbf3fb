nop
lw r1, r0, 64

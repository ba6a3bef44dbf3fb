bne r1, r2, forward
.space 64
forward: halt

start: .space 64
bne r1, r2, start

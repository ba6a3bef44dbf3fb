nop
nop
jalr x, r1

nop
HALT

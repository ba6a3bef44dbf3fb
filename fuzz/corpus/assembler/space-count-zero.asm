nop
.space 0

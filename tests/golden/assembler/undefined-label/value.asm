nop
.fill nowhere

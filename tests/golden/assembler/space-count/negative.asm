nop
.space -2

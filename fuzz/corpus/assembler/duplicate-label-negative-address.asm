.space -2
back: nop
back: nop

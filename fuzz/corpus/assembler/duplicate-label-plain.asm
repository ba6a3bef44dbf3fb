a: nop
b: nop
a: halt

loop:   nop

loop:   halt

: nop
: halt

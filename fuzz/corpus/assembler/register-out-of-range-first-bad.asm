nop
add r1, r9, r8

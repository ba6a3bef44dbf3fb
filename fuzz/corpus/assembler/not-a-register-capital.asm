nop
add R1, r2, r3

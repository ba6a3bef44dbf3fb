        add r1, R2, r3

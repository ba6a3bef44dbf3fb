        addi r1, r0, 1 ; one
        add r2, r1, r1 // two
        halt
        .fill 1, 2, 3

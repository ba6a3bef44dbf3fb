        lw r1, r0, x
        addi r1, r1, 1
        sw r1, r0, x
x:      .fill 41

count:  .fill 3
        lw r1, r0, cuont
        halt

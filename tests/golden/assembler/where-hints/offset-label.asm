        lw r1, r0, far
        .space 70
far:    .fill 1

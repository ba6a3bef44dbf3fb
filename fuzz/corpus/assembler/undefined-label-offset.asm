lw r1, r0, nowhere

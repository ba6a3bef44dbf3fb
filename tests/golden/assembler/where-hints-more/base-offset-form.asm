        lw r1, 4(r2)

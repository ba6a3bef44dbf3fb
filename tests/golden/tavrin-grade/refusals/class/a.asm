lw r1, r0, 0
halt

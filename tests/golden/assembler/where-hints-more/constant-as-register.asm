        add r1, r1, 10

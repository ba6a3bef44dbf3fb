start:  lli r1, 5
        addi r3, r3   # dec

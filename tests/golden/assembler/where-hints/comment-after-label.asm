start:  lli r1, 5
loop:   # count down
        addi r1, r1, -1

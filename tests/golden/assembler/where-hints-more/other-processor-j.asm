loop:   addi r1, r1, 1
        j loop

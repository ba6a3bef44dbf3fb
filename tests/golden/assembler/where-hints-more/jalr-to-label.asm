loop:   addi r1, r1, 1
        jalr r7, loop

        addi r1, r0, 1# one is fine
        halt# done

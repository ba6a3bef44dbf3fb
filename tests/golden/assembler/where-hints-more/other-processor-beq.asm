        beq r1, r2, done
        addi r1, r0, 1
done:   halt

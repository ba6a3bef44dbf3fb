loop: addi r1, r0, 1
 bne r1, r0, loop

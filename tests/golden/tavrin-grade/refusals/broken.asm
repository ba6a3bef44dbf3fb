loop: bne r0, r0, 0
 beq r1, r1, loop

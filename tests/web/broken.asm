# A mistake on line 4: addi takes three operands.
        addi r1, r0, 5
        add  r2, r1, r1
        addi r3, r2
        halt

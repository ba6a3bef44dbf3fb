# A label misspelt in the store.
        lw   r1, r0, operand
        addi r2, r0, 3
        nop
        add  r3, r1, r2
        nop
        sw   r3, r0, reslt
        halt
operand: .fill 0x12
result: .fill 0

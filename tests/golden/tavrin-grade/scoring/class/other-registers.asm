        lw   r4, r0, operand
        addi r5, r0, 3
        nop
        add  r6, r4, r5
        nop
        sw   r6, r0, result
        halt
        .fill 0
operand: .fill 0x12
result: .fill 0

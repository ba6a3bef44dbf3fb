# Adds the operand to itself instead of adding 3.
        lw   r1, r0, operand
        addi r2, r0, 3
        nop
        add  r3, r1, r1
        nop
        sw   r3, r0, result
        halt
operand: .fill 0x12
result: .fill 0

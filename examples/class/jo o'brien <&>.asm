# The answer in other registers, with the nops where they are needed.
        lw   r5, r0, operand
        addi r6, r0, 3
        nop
        add  r7, r5, r6
        nop
        sw   r7, r0, result
        halt
operand: .fill 0x12
result: .fill 0

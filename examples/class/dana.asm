# The address of the result in a register, used as the store's base at once:
# without forwarding the store reads the base before it is written back.
        lw   r1, r0, operand
        addi r2, r0, 3
        nop
        add  r3, r1, r2
        addi r4, r0, result
        sw   r3, r4, 0
        halt
operand: .fill 0x12
result: .fill 0

# No nop between a result and its use: right on the reference model, red
# cells on the pipeline without forwarding.
        lw   r1, r0, operand
        addi r2, r0, 3
        add  r3, r1, r2
        sw   r3, r0, result
        halt
operand: .fill 0x12
result: .fill 0

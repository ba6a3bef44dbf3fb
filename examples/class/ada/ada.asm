# Lab 3, Ada: result = operand + 3.
# A nop after each instruction whose result the next one reads: the pipeline
# has no forwarding.
        lw   r1, r0, operand    # r1 = the operand
        addi r2, r0, 3
        nop                     # r1 is written back before add reads it
        add  r3, r1, r2
        nop                     # and r3 before sw stores it
        sw   r3, r0, result
        halt
        .fill 0                 # spare
operand: .fill 0x12
result: .fill 0

# Waits for r1 to reach zero, which it never does.
        lw   r1, r0, operand
        addi r2, r0, 3
        nop
wait:   bne  r1, r0, wait
        add  r3, r1, r2
        sw   r3, r0, result
        halt
operand: .fill 0x12
result: .fill 0

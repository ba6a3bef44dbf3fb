# Ben's lab 3 (program and hardware table): operand + 3 into result.
    lw r1, r0, operand
    addi r2, r0, 3
    nop
    add r3, r1, r2
    nop
    sw r3, r0, result
    halt
    .fill 0
operand: .fill 18
result: .fill 0

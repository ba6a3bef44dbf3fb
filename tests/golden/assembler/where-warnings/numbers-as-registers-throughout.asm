# Every register written as a bare number, as the language allows: no warning.
        addi 1, 0, 5
        add 2, 1, 1
# A bare 0 beside rN forms is r0, which reads 0, as the constant would.
loop:   addi r1, r1, -1
        bne r1, 0, loop
        halt

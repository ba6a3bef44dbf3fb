# Every register written as a bare number, as the language allows: no warning.
        addi 1, 0, 5
        add 2, 1, 1
        halt

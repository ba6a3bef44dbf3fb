        addi r0, r0, 5
        add r0, r0, r0          # nop: no warning
        halt

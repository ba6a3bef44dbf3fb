loop:   nop
        .space 80
        bne r1, r0, loop

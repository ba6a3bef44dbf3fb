        lui r1, 70000
        addi r2, r2, 65535
        exc 17
        halt
        .fill 0x12345
        .fill 99999999999

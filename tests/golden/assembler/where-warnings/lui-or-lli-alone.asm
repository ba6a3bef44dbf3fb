        lui r1, 100
        lui r2, 0x1234
        lli r2, 0x1234          # the pair: no warning
        lli r3, 100
        lui r4, 0x1200          # no low bits: no warning
        lui r5, 0x1234
        addi r5, r5, 0x34       # the low bits added: no warning
        lui r6, 0x1234
        addi r6, r0, 1          # not added to r6
        halt

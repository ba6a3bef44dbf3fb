        lui r1, 100
        lui r2, 0x1234
        lli r2, 0x1234          # the pair: no warning
        lli r3, 100
        lui r4, 0x1200          # no low bits: no warning
        halt

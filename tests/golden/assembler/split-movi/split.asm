# A movi written out as its two instructions with one between, as the
# explanation advises for a hazard between its halves: the pair still leaves
# 300 in r1, so it draws no warning. A write to r1 between the two does.
        lui  r1, 300
        nop
        lli  r1, 300
        lui  r2, 300
        addi r2, r0, 1
        lli  r2, 300
        halt

# A lui and its lli with instructions between them, as one puts a nop
# between the two words of a movi against a hazard: silent while what stands
# between leaves the register alone and runs straight on.
        lui  r1, 300
        nop
        lli  r1, 300            # the pair, a nop between: no warning
        lui  r2, 0x1234
        add  r3, r4, r5
        sw   r6, r0, 20
        addi r2, r2, 0x34       # the pair, two between: no warning
        lui  r3, 300
        addi r3, r0, 1          # writes r3: the lui's low bits are lost
        lli  r3, 300
        lui  r4, 300
        bne  r5, r6, 1          # may leave the way: the lui is said
        lli  r4, 300
        lui  r5, 300
        nop
        lli  r6, 300            # another register: both are said
        halt

# movi is two words, lui then addi, and the addi reads the register the lui
# writes: directly behind it, without forwarding. The advice to put an
# instruction between them names the one line both words come from.
        movi r1, 300
        add  r2, r1, r1
        halt

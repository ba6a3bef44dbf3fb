start:  movi r1, 300
        halt

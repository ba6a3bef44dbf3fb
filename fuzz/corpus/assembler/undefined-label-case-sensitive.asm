x1: nop
lui r1, X1

start:  lli r1, 5
        jalr r1 #

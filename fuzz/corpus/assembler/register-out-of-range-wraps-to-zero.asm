add 65536, r1, r1

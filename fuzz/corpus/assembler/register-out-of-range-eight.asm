add 8, r1, r1

add 010, r1, r1

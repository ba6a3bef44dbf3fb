        li r1, 100

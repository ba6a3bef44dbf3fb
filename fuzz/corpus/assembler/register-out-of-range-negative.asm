lui -1, 0

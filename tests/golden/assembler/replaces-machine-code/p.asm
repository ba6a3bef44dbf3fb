	addi r1, r0, 3
	halt

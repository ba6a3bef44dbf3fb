        lw r1, r0, 0
		addi	r8, r1, 1

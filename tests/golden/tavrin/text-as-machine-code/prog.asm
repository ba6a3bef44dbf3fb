# a hazard
	addi r1, r0, 5
	add  r2, r1, r1
	halt

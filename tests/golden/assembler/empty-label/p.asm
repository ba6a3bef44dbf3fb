: nop
loop: addi r1, r1, 1
: bne r1, r0, loop
end: halt
	bne r0, r0, end

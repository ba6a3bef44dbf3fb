# Line ends, blank lines and comments.

   	 
# one
	# two
nop
halt
add r1, r2, r3 # a fourth token is ignored
.fill 9 and the words after one operand too

.fill 10
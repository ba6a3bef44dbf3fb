# The pseudo-instructions and directives, and the 16-bit values they take.
nop
halt
exc 1            # the halt word too
exc 0
sys 3
sys 0x13         # only the low four bits count
lui r1, 0x1234   # upper ten bits
lli r1, 0x1234   # lower six bits
movi r2, 0x1234  # both
movi r3, -1
lui r4, 0xffc0
.fill -1
.fill 0x
.fill 99999999999   # held at 2147483647 before the cut to 16 bits
.fill -99999999999  # held at -2147483648
.fill 0177777
.fill 5abc

sw r1, r0, data
.space 63
data: .fill 1

size: .fill 4
.space size

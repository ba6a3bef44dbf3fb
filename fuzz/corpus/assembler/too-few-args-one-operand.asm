.space 3
movi r1, 5
exc

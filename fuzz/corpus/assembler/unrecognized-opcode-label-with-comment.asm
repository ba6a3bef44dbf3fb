# a label with a comment takes the # as its mnemonic
.space 10
movi r1, 5
loop: # the loop
  add r1, r1, r1

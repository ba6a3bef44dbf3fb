jalr r1 # return

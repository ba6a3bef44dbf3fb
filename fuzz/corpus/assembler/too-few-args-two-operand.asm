nop
halt
jalr r1

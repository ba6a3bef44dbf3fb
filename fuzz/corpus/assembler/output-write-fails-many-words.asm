# 20000 words: more than one block of output, so the write fails part-way
.space 20000
halt

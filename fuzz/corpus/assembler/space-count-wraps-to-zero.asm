.space 65536

        jr r7

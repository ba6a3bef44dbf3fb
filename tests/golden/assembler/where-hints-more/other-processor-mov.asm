        mov r2, r1

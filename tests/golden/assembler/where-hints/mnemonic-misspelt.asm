        hlt

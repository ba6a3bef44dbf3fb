# One word: the failure shows only when the file is closed
halt

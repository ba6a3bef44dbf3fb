# Named as its own machine-code file, the source is left as it is.
halt

        .space x

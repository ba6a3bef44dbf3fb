// A student's testbench, as a course that builds the processor in Verilog
// would write it: the design's stage registers, and a clock and reset
// around them, dumped with $dumpfile and $dumpvars for the viewer and for
// tavrin-check. Here the design does not compute: the testbench drives its
// registers, line by line, from the words of a table file (table_words.awk
// makes them, and the -D options naming the columns there are), so its dump
// is the same run as the table.
//
// -DFLIP_FROM=T -DFLIP_TO=U -DFLIP_BIT=B turns over bit B of ID in the lines
// from time T up to U: one stage field wrong in one cycle.
`timescale 1ns / 1ns

module stages(input clk, input reset);
`ifdef WITH_pc
    reg [`W_pc-1:0] pc;
`endif
    reg [`W_IF-1:0] IF;
    reg [`W_ID-1:0] ID;
    reg [`W_EX-1:0] EX;
    reg [5:0] state;
`ifdef WITH_ncycles
    reg [`W_ncycles-1:0] ncycles;
`endif
`ifdef WITH_alu
    reg [`W_alu-1:0] alu;
`endif
`ifdef WITH_mdata
    reg [`W_mdata-1:0] mdata;
`endif
endmodule

module tb;
    reg clk, reset;
    stages cpu(.clk(clk), .reset(reset));

    reg [63:0] times[0:`ROWS-1];
    reg clks[0:`ROWS-1], resets[0:`ROWS-1];
`ifdef WITH_pc
    reg [`W_pc-1:0] pcs[0:`ROWS-1];
`endif
    reg [`W_IF-1:0] ifs[0:`ROWS-1];
    reg [`W_ID-1:0] ids[0:`ROWS-1];
    reg [`W_EX-1:0] exs[0:`ROWS-1];
    reg [5:0] states[0:`ROWS-1];
`ifdef WITH_ncycles
    reg [`W_ncycles-1:0] counts[0:`ROWS-1];
`endif
`ifdef WITH_alu
    reg [`W_alu-1:0] alus[0:`ROWS-1];
`endif
`ifdef WITH_mdata
    reg [`W_mdata-1:0] mdatas[0:`ROWS-1];
`endif
    integer i;

    initial begin
        $readmemh("times.hex", times);
        $readmemh("clk.hex", clks);
        $readmemh("reset.hex", resets);
`ifdef WITH_pc
        $readmemh("pc.hex", pcs);
`endif
        $readmemh("IF.hex", ifs);
        $readmemh("ID.hex", ids);
        $readmemh("EX.hex", exs);
        $readmemh("state.hex", states);
`ifdef WITH_ncycles
        $readmemh("ncycles.hex", counts);
`endif
`ifdef WITH_alu
        $readmemh("alu.hex", alus);
`endif
`ifdef WITH_mdata
        $readmemh("mdata.hex", mdatas);
`endif
        $dumpfile("run.vcd");
        $dumpvars(0, tb);
        for (i = 0; i < `ROWS; i = i + 1) begin
            #(times[i] - $time);
            clk = clks[i];
            reset = resets[i];
`ifdef WITH_pc
            cpu.pc = pcs[i];
`endif
            cpu.IF = ifs[i];
            cpu.ID = ids[i];
            cpu.EX = exs[i];
            cpu.state = states[i];
`ifdef WITH_ncycles
            cpu.ncycles = counts[i];
`endif
`ifdef WITH_alu
            cpu.alu = alus[i];
`endif
`ifdef WITH_mdata
            cpu.mdata = mdatas[i];
`endif
`ifdef FLIP_BIT
            if ($time >= `FLIP_FROM && $time < `FLIP_TO) cpu.ID[`FLIP_BIT] = ~cpu.ID[`FLIP_BIT];
`endif
        end
        $finish;
    end
endmodule

// Hierarchical names read downwards (dut.inner, into generate blocks),
// from the top by its name, in a continuous assignment and in an event
// control.
`timescale 1ns/1ns
module counter(input clk, output reg [3:0] q);
  reg [3:0] inner = 0;
  initial q = 0;
  always @(posedge clk) begin
    q <= q + 1;
    inner <= inner + 2;
  end
endmodule

module tb;
  reg clk = 0;
  wire [3:0] q;
  counter dut (.clk(clk), .q(q));
  genvar i;
  generate
    for (i = 0; i < 2; i = i + 1) begin : g
      reg [1:0] w;
      initial w = i + 1;
    end
  endgenerate
  always #5 clk = ~clk;
  wire [3:0] seen = dut.inner;
  wire [4:0] sum = dut.inner + tb.dut.q;
  initial begin
    #22 $display("inner=%0d q=%0d g0=%0d g1=%0d top=%0d", dut.inner, tb.dut.q, g[0].w, tb.g[1].w, tb.clk);
    @(dut.inner) $display("changed to %0d at %0t", dut.inner, $time);
    @(posedge dut.clk) $display("edge at %0t, seen %0d", $time, seen);
    #7 $finish;
  end
endmodule

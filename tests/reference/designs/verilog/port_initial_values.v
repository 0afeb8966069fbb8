// ANSI output ports of reg with an initial value (output reg o = 0,).
`timescale 1ns/1ns
module gen(input clk, output reg o_HSync = 0, output reg [3:0] o_n = 4'd5, output wire w);
  assign w = o_HSync;
  always @(posedge clk) begin o_HSync <= ~o_HSync; o_n <= o_n + 1; end
endmodule
module tb;
  reg clk = 0;
  wire h, w;
  wire [3:0] n;
  gen g (.clk(clk), .o_HSync(h), .o_n(n), .w(w));
  always #5 clk = ~clk;
  initial begin
    #1 $display("%0t h=%b n=%0d w=%b", $time, h, n, w);
    #10 $display("%0t h=%b n=%0d w=%b", $time, h, n, w);
    #10 $finish;
  end
endmodule

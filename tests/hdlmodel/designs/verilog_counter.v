// A counter with an asynchronous active-low reset, a shift register and a
// small memory, driven by one testbench.
`timescale 1ns/1ps
module verilog_counter(clk, rst_n, en, q);
  input clk, rst_n, en;
  output [3:0] q;
  reg [3:0] q;
  always @(posedge clk or negedge rst_n)
    if (!rst_n)
      q <= 4'd0;
    else if (en)
      q <= q + 1'b1;
endmodule

module verilog_shift(input clk, input din, output reg [7:0] q);
  always @(posedge clk)
    q <= {q[6:0], din};
endmodule

module verilog_counter_tb;
  reg clk = 0, rst_n = 0, en = 0, din = 0;
  wire [3:0] q;
  wire [7:0] sq;
  reg [7:0] mem [0:15];
  reg [7:0] word;
  integer k;
  verilog_counter c(.clk(clk), .rst_n(rst_n), .en(en), .q(q));
  verilog_shift sh(.clk(clk), .din(din), .q(sq));
  always #5 clk = ~clk;
  initial begin
    for (k = 0; k < 16; k = k + 1)
      mem[k] = k * 16 + k;
    #12 rst_n = 1;
    en = 1;
    din = 1;
    #20 din = 0;
    #20 en = 0;
    mem[3][7:4] = 4'h0;
    word = mem[3];
    #10 rst_n = 0;
    #3 rst_n = 1;
    #5 $finish;
  end
endmodule

// A ripple-carry adder built with a generate loop of full adders, and a
// testbench that adds every pair of 4-bit values.
`timescale 1ns/1ps
module verilog_full_adder(input a, input b, input cin, output s, output cout);
  assign {cout, s} = a + b + cin;
endmodule

module verilog_ripple #(parameter N = 4) (input [N-1:0] a, input [N-1:0] b, input cin,
                                          output [N-1:0] s, output cout);
  wire [N:0] c;
  assign c[0] = cin;
  genvar i;
  generate
    for (i = 0; i < N; i = i + 1) begin : stage
      wire p = a[i] ^ b[i];
      verilog_full_adder fa(.a(a[i]), .b(b[i]), .cin(c[i]), .s(s[i]), .cout(c[i + 1]));
    end
  endgenerate
  if (N > 2) begin : wide
    wire top = c[N];
  end else begin : narrow
    wire top = 1'b0;
  end
  assign cout = c[N];
endmodule

module verilog_ripple_tb;
  reg [3:0] a, b;
  reg cin;
  wire [3:0] s;
  wire cout;
  integer x, y, errors;
  verilog_ripple #(.N(4)) dut(.a(a), .b(b), .cin(cin), .s(s), .cout(cout));
  initial begin
    errors = 0;
    cin = 0;
    for (x = 0; x < 16; x = x + 1)
      for (y = 0; y < 16; y = y + 1) begin
        a = x;
        b = y;
        #1;
        if ({cout, s} != x + y)
          errors = errors + 1;
      end
    a = 4'd9;
    b = 4'd8;
    cin = 1;
    #1;
    $finish;
  end
endmodule

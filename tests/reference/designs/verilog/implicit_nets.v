// Implicit nets: an undeclared name connected to a port, by name or by
// position, or assigned by a continuous assignment, is a wire of one bit,
// in the module or in the generate block where it is used.
`timescale 1ns/1ns
module inv(input a, output y);
  assign y = ~a;
endmodule
module tb;
  reg x = 0;
  inv u1 (.a(x), .y(mid));
  inv u2 (mid, out);
  assign copy = out;
  genvar i;
  generate for (i = 0; i < 2; i = i + 1) begin : g
    inv u (.a(x), .y(local_y));
  end endgenerate
  initial begin
    #1 $display("%0t mid=%b out=%b copy=%b g0=%b", $time, mid, out, copy, g[0].local_y);
    x = 1;
    #1 $display("%0t mid=%b out=%b copy=%b g1=%b", $time, mid, out, copy, g[1].local_y);
    $finish;
  end
endmodule

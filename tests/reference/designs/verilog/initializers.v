// Declaration initializers are assignments at time 0: a wait on any
// change of the variable sees them, an edge does not (as Icarus Verilog
// has it), and nets assigned from them follow.
`timescale 1ns/1ns
module tb;
  reg a = 1, d = 0, e = 1;
  integer k = 3;
  real r = 2.5;
  wire w = a & e;
  always @(posedge a) $display("%0t posedge a", $time);
  always @(negedge d) $display("%0t negedge d", $time);
  always @(a) $display("%0t any a", $time);
  always @(w) #1 $display("%0t w=%b", $time, w);
  always @(k) #2 $display("%0t k=%0d", $time, k);
  always @(posedge e or negedge d) $display("%0t edge list", $time);
  initial begin
    #5 a = 0;
    #1 a = 1;
    #3 $display("%0t r=%0.2f", $time, r);
  end
endmodule

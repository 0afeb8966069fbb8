// Continuous assignments and nets with delays: pulses shorter than the
// delay do not pass; nets of continuous assignments without a delay have
// their values before the blocks that wait on them start.
`timescale 1ns/100ps
module tb;
  reg a = 0, b = 0;
  wire #5 w1 = a;
  wire w2;
  assign w2 = a & b;
  wire w3;
  assign #4 w3 = a;
  wire [3:0] bus;
  assign #1 bus = {a, b, a, b};
  wire #(2.5) w4 = b;
  wire n1 = ~a;
  wire n2 = n1 & ~b;
  initial begin
    #10 a = 1; #10 b = 1; #2 b = 0; #1 b = 1; #20 a = 0; #4 a = 1; #1 a = 0;
    #1.5 b = 0; #0.4 b = 1; #3 b = 0;
    #30 $finish;
  end
  always @(w1 or w2 or w3 or bus or w4) $display("%0t w1=%b w2=%b w3=%b bus=%b w4=%b", $time, w1, w2, w3, bus, w4);
  always @(negedge n2) $display("%0t n2 fell", $time);
endmodule

// Delays finer than a nanosecond under `timescale 1ns/100ps: corvanesim,
// loaded at 1 ns, rounds them as a simulator at that precision does.
`timescale 1ns/100ps
module tb;
  reg clk = 0;
  reg [3:0] n = 0;
  always #2.5 clk = ~clk;
  always @(posedge clk) n <= n + 1;
  initial begin
    #1.25 $display("at %t: n=%0d", $time, n);
    #3.3 $display("at %t (%0.1f): n=%0d", $time, $realtime, n);
    #0.4 $display("at %0t: clk=%b", $realtime, clk);
    #40.05 $display("done at %0t", $realtime);
    $finish;
  end
endmodule

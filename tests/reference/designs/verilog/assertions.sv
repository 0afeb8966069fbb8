// SystemVerilog that testbenches in .sv files use: logic, always_ff and
// always_comb, immediate assertions with and without an else, and the
// severity tasks.
`timescale 1ns/1ns
module tb;
  logic clk = 0;
  logic [3:0] count = 0;
  logic [3:0] next;
  logic odd;
  always #5 clk = ~clk;
  always_comb next = count + 1;
  always_ff @(posedge clk) count <= next;
  always_comb odd = count[0];
  initial begin
    #12 assert (count == 1) else $error("count is %0d", count);
    assert (count == 2) else $error("count is %0d, not 2", count);
    assert (count == 5);
    assert (odd) $display("odd at %0t", $time); else $display("even at %0t", $time);
    #10 $warning("careful: %0d", count);
    $info("count %0d", count);
    #10 $display("done %b", odd);
    $finish;
  end
endmodule

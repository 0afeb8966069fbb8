// A clocked counter with a line per wrap: the basics every other design
// builds on.
`timescale 1ns/1ns
module tb;
  reg clk = 0;
  reg rst = 1;
  reg [3:0] count;
  integer wraps = 0;
  wire top = count[3];

  always #5 clk = ~clk;
  initial #12 rst = 0;

  always @(posedge clk or posedge rst)
    if (rst)
      count <= 0;
    else begin
      count <= count + 1;
      if (count == 15) begin
        wraps <= wraps + 1;
        $display("wrap %0d at %0t", wraps + 1, $time);
      end
    end

  initial begin
    wait (wraps == 2);
    #1 $display("two wraps: count=%b top=%b", count, top);
    #97 $finish;
  end
endmodule

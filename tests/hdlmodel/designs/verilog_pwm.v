// A PWM generator with an 8-step period; the testbench measures the high
// time of each period for several duties, with $monitor on the duty.
`timescale 1ns/100ps
module pwm #(parameter W = 3) (input wire clk, input wire rst, input wire [W-1:0] duty, output reg out);
  reg [W-1:0] count;
  reg [W-1:0] latched;
  always @(posedge clk) begin
    if (rst) begin
      count <= 0; out <= 1'b0; latched <= 0;
    end else begin
      count <= count + 1'b1;
      if (count == {W{1'b1}}) latched <= duty; // a new duty takes effect at the period's end
      out <= (count == {W{1'b1}} ? duty : latched) > (count + 1'b1);
    end
  end
endmodule

module tb;
  reg clk = 0, rst = 1;
  reg [2:0] duty = 0;
  wire out;
  integer high, errors = 0, d;
  pwm #(.W(3)) dut (.clk(clk), .rst(rst), .duty(duty), .out(out));
  always #2.5 clk = ~clk;

  // the clocks out is high during one whole period
  task measure(output integer n);
    integer c;
    begin
      n = 0;
      for (c = 0; c < 8; c = c + 1) begin
        @(posedge clk) #0.1;
        if (out) n = n + 1;
      end
    end
  endtask

  initial begin
    $monitor("duty=%0d at %0t", duty, $realtime);
    #11 rst = 0;
    for (d = 0; d < 8; d = d + 3) begin
      duty = d;
      repeat (16) @(posedge clk);
      measure(high);
      if (high != d) begin
        errors = errors + 1;
        $display("duty %0d: high for %0d clocks", d, high);
      end
    end
    $display("period %.1f ns", 8 * 5.0);
    if (errors == 0) $display("PASS"); else $display("FAIL %0d", errors);
    $finish;
  end
endmodule

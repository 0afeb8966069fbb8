// A debouncer: the output follows the input once it held still for
// STABLE clocks. The testbench bounces a button and counts the presses.
`timescale 1ns/1ps
module debounce #(parameter STABLE = 5) (input wire clk, input wire rst_n, input wire noisy,
                                         output reg clean, output wire rose);
  reg [1:0] sync;
  reg [$clog2(STABLE + 1) - 1:0] count;
  reg last;
  always @(posedge clk or negedge rst_n) begin
    if (!rst_n) begin
      sync <= 2'b00; count <= 0; clean <= 1'b0; last <= 1'b0;
    end else begin
      sync <= {sync[0], noisy};
      last <= clean;
      if (sync[1] == clean)
        count <= 0;
      else if (count == STABLE - 1) begin
        clean <= sync[1];
        count <= 0;
      end else
        count <= count + 1;
    end
  end
  assign rose = clean & ~last;
endmodule

module tb;
  reg clk = 0, rst_n = 0, button = 0;
  wire clean, rose;
  integer presses = 0, k;
  debounce #(.STABLE(5)) dut (.clk(clk), .rst_n(rst_n), .noisy(button), .clean(clean), .rose(rose));
  always #5 clk = ~clk;
  always @(posedge clk) if (rose) presses = presses + 1;

  // a press that bounces n times before it settles, held for hold ns
  task press(input integer n, input integer hold);
    integer b;
    begin
      for (b = 0; b < n; b = b + 1) begin
        button = 1; #7; button = 0; #6;
      end
      button = 1; #hold;
      for (b = 0; b < n; b = b + 1) begin
        button = 0; #4; button = 1; #9;
      end
      button = 0; #200;
    end
  endtask

  initial begin
    #17 rst_n = 1;
    press(3, 200);
    $display("after the first press: clean=%b presses=%0d at %0t", clean, presses, $time);
    press(0, 30);   // short: never stable long enough? 30 ns is 3 clocks
    press(5, 120);
    $display("presses=%0d", presses);
    if (presses == 2 && clean == 0) $display("PASS"); else $display("FAIL");
    $finish;
  end
endmodule

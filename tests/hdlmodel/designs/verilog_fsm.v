// A sequence detector (1011) driven by a task that sends one bit a clock.
`timescale 1ns/1ps
module verilog_fsm(input clk, input rst, input bit_in, output reg found);
  localparam IDLE = 2'd0, GOT1 = 2'd1, GOT10 = 2'd2, GOT101 = 2'd3;
  reg [1:0] state;
  always @(posedge clk) begin
    if (rst) begin
      state <= IDLE;
      found <= 1'b0;
    end else begin
      found <= 1'b0;
      case (state)
        IDLE: if (bit_in) state <= GOT1;
        GOT1: if (!bit_in) state <= GOT10;
        GOT10: if (bit_in) state <= GOT101; else state <= IDLE;
        GOT101: begin
          if (bit_in) begin
            found <= 1'b1;
            state <= GOT1;
          end else
            state <= GOT10;
        end
      endcase
    end
  end
endmodule

module verilog_fsm_tb;
  reg clk = 0, rst = 1, bit_in = 0;
  wire found;
  integer hits = 0;
  verilog_fsm dut(.clk(clk), .rst(rst), .bit_in(bit_in), .found(found));
  always #5 clk = ~clk;
  always @(posedge clk) if (found) hits = hits + 1;

  task send(input [7:0] bits, input integer count);
    integer n;
    begin
      for (n = count - 1; n >= 0; n = n - 1) begin
        bit_in = bits[n];
        @(posedge clk);
        #1;
      end
    end
  endtask

  initial begin
    @(posedge clk);
    #1 rst = 0;
    send(8'b10110110, 8);
    send(8'b00001011, 4);
    #20 $finish;
  end
endmodule

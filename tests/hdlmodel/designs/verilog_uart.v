// A UART transmitter and receiver (8N1, four clocks a bit) looped back,
// with a testbench that sends bytes and checks what comes out.
`timescale 1ns/1ps
module uart_tx #(parameter CLKS = 4) (input wire clk, input wire rst, input wire start,
                                      input wire [7:0] data, output reg tx, output reg busy);
  reg [3:0] bitno;
  reg [7:0] cnt;
  reg [9:0] frame;
  always @(posedge clk) begin
    if (rst) begin
      tx <= 1'b1; busy <= 1'b0; bitno <= 0; cnt <= 0;
    end else if (!busy) begin
      if (start) begin
        frame <= {1'b1, data, 1'b0};
        busy <= 1'b1; bitno <= 0; cnt <= 0;
      end
    end else begin
      tx <= frame[bitno];
      if (cnt == CLKS - 1) begin
        cnt <= 0;
        if (bitno == 9) busy <= 1'b0;
        else bitno <= bitno + 1;
      end else
        cnt <= cnt + 1;
    end
  end
endmodule

module uart_rx #(parameter CLKS = 4) (input wire clk, input wire rst, input wire rx,
                                      output reg [7:0] data, output reg valid);
  localparam IDLE = 2'd0, START = 2'd1, BITS = 2'd2, STOP = 2'd3;
  reg [1:0] state;
  reg [7:0] cnt;
  reg [2:0] bitno;
  reg [7:0] shift;
  always @(posedge clk) begin
    valid <= 1'b0;
    if (rst) begin
      state <= IDLE; cnt <= 0; bitno <= 0;
    end else case (state)
      IDLE: if (!rx) begin state <= START; cnt <= 0; end
      START: if (cnt == CLKS / 2 - 1) begin
               cnt <= 0;
               state <= rx ? IDLE : BITS;
               bitno <= 0;
             end else cnt <= cnt + 1;
      BITS: if (cnt == CLKS - 1) begin
              cnt <= 0;
              shift <= {rx, shift[7:1]};
              if (bitno == 7) state <= STOP;
              bitno <= bitno + 1;
            end else cnt <= cnt + 1;
      STOP: if (cnt == CLKS - 1) begin
              state <= IDLE;
              if (rx) begin data <= shift; valid <= 1'b1; end
            end else cnt <= cnt + 1;
    endcase
  end
endmodule

module tb;
  reg clk = 0, rst = 1, start = 0;
  reg [7:0] data;
  wire line, busy, valid;
  wire [7:0] got;
  integer errors = 0, k;
  reg [7:0] bytes [0:2];
  uart_tx #(.CLKS(4)) tx (.clk(clk), .rst(rst), .start(start), .data(data), .tx(line), .busy(busy));
  uart_rx #(.CLKS(4)) rx (.clk(clk), .rst(rst), .rx(line), .data(got), .valid(valid));
  always #5 clk = ~clk;

  task send(input [7:0] b);
    begin
      @(negedge clk) data = b; start = 1;
      @(negedge clk) start = 0;
      wait (!busy);
    end
  endtask

  task expect_byte(input [7:0] b);
    begin
      @(posedge valid);
      if (got !== b) begin
        errors = errors + 1;
        $display("byte %h, expected %h", got, b);
      end else
        $display("received %h at %0t", got, $time);
    end
  endtask

  initial begin
    bytes[0] = 8'h55; bytes[1] = 8'hA3; bytes[2] = 8'h0F;
    #12 rst = 0;
    for (k = 0; k < 3; k = k + 1)
      fork
        send(bytes[k]);
        expect_byte(bytes[k]);
      join
    if (errors == 0) $display("PASS"); else $display("FAIL %0d", errors);
    $finish;
  end
endmodule

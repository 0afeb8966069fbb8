// A valid/ready bus slave with a small memory that answers after a wait
// state; the testbench's tasks write and read it, a fork with a watchdog
// ends a transfer that never completes, and two masters' requests are
// started together.
`timescale 1ns/1ps
module bus_slave (input wire clk, input wire rst, input wire valid, input wire write,
                  input wire [3:0] addr, input wire [7:0] wdata, output reg ready, output reg [7:0] rdata);
  reg [7:0] mem [0:15];
  reg waited;
  integer i;
  always @(posedge clk) begin
    if (rst) begin
      ready <= 0; waited <= 0;
      for (i = 0; i < 16; i = i + 1) mem[i] <= 8'h00;
    end else if (valid && !ready) begin
      if (!waited) waited <= 1; // one wait state
      else begin
        ready <= 1; waited <= 0;
        if (write) mem[addr] <= wdata;
        else rdata <= addr == 4'hf ? 8'hxx : mem[addr];
      end
    end else
      ready <= 0;
  end
endmodule

module tb;
  reg clk = 0, rst = 1, valid = 0, write = 0;
  reg [3:0] addr = 0;
  reg [7:0] wdata = 0, value;
  wire ready;
  wire [7:0] rdata;
  integer errors = 0, timeouts = 0;
  reg [7:0] log_a, log_b;
  bus_slave dut (.clk(clk), .rst(rst), .valid(valid), .write(write), .addr(addr), .wdata(wdata),
                 .ready(ready), .rdata(rdata));
  always #5 clk = ~clk;

  task bus_write(input [3:0] a, input [7:0] d);
    begin
      @(negedge clk) valid = 1; write = 1; addr = a; wdata = d;
      @(posedge ready) @(negedge clk) valid = 0;
    end
  endtask

  task bus_read(input [3:0] a, output [7:0] d);
    begin
      @(negedge clk) valid = 1; write = 0; addr = a;
      @(posedge ready) d = rdata;
      @(negedge clk) valid = 0;
    end
  endtask

  initial begin
    #22 rst = 0;
    bus_write(4'h3, 8'h5a);
    bus_write(4'h4, 8'ha5);
    bus_read(4'h3, value);
    $display("read %h at %0t", value, $time);
    if (value !== 8'h5a) errors = errors + 1;
    // a read guarded by a watchdog: whichever ends first disables the other
    fork : guarded
      begin bus_read(4'h4, value); disable guarded; end
      begin #100 timeouts = timeouts + 1; disable guarded; end
    join
    $display("guarded read %h, timeouts %0d at %0t", value, timeouts, $time);
    if (value !== 8'ha5 || timeouts != 0) errors = errors + 1;
    // the watchdog wins when the slave is held in reset
    rst = 1;
    fork : stuck
      begin @(negedge clk) valid = 1; write = 0; addr = 1; @(posedge ready) $display("unexpected"); end
      begin #50 timeouts = timeouts + 1; disable stuck; end
    join
    valid = 0;
    $display("timeouts %0d at %0t", timeouts, $time);
    if (timeouts != 1) errors = errors + 1;
    #20 rst = 0;
    bus_write(4'h3, 8'h77);
    // two results gathered by parallel branches
    fork
      begin bus_read(4'h3, log_a); end
      begin #40 log_b = log_a; end
    join
    $display("a=%h b=%h at %0t", log_a, log_b, $time);
    if (log_a !== 8'h77 || log_b !== 8'h77) errors = errors + 1;
    if (errors == 0) $display("PASS"); else $display("FAIL %0d", errors);
    $finish;
  end
endmodule

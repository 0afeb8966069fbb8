// A register file of eight 32-bit registers, two read ports and one
// write port, loaded with $readmemh; register 0 reads as zero.
`timescale 1ns/1ps
module regfile (input wire clk, input wire we, input wire [2:0] wa, input wire [31:0] wd,
                input wire [2:0] ra, input wire [2:0] rb, output wire [31:0] qa, output wire [31:0] qb);
  reg [31:0] regs [0:7];
  initial $readmemh("verilog_regfile.hex", regs);
  always @(posedge clk)
    if (we && wa != 0) regs[wa] <= wd;
  assign qa = ra == 0 ? 32'd0 : regs[ra];
  assign qb = rb == 0 ? 32'd0 : regs[rb];
endmodule

module tb;
  reg clk = 0, we = 0;
  reg [2:0] wa = 0, ra = 0, rb = 0;
  reg [31:0] wd = 0;
  wire [31:0] qa, qb;
  integer errors = 0, i;
  regfile dut (.clk(clk), .we(we), .wa(wa), .wd(wd), .ra(ra), .rb(rb), .qa(qa), .qb(qb));
  always #5 clk = ~clk;

  task check(input [2:0] a, input [31:0] expected);
    begin
      ra = a; rb = 7 - a; #1;
      if (qa !== expected) begin
        errors = errors + 1;
        $display("r%0d = %h, expected %h", a, qa, expected);
      end
    end
  endtask

  task write(input [2:0] a, input [31:0] v);
    begin
      @(negedge clk) we = 1; wa = a; wd = v;
      @(negedge clk) we = 0;
    end
  endtask

  initial begin
    #1;
    for (i = 0; i < 8; i = i + 1) begin
      ra = i; #1 $display("r%0d %h", i, qa);
    end
    check(2, 32'hdeadbeef);
    check(3, 32'hxxxxxxxx);
    write(3, 32'h0000_00a5);
    write(0, 32'hffff_ffff);
    check(3, 32'h000000a5);
    check(0, 32'h0);
    rb = 6; #1;
    if (qb !== 32'h12345678) errors = errors + 1;
    if (errors == 0) $display("PASS"); else $display("FAIL %0d", errors);
    $finish;
  end
endmodule

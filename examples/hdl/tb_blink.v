// A Verilog test bench that ends by itself.
`timescale 1ns/1ps
module tb_blink;
    reg clk = 0;
    reg rst = 1;
    wire led;

    blink #(.LIMIT(2)) dut (.clk(clk), .rst(rst), .led(led));

    always #5 clk = ~clk;

    initial begin
        #12 rst = 0;
        #100 $display("led is %b at %t", led, $time);
        $finish;
    end
endmodule

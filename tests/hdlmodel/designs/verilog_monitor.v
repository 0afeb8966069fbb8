// A testbench that watches a counter with $monitor and $strobe, hands
// over with a named event and leaves a loop with disable.
`timescale 1ns/1ps
module counter #(parameter DEPTH = 10) (input clk, input rst, output reg [$clog2(DEPTH)-1:0] q);
    always @(posedge clk)
        if (rst) q <= 0;
        else if (q == DEPTH - 1) q <= 0;
        else q <= q + 1;
endmodule

module tb;
    reg clk = 0, rst = 1;
    wire [3:0] q;
    event done;
    integer n;
    counter #(.DEPTH(10)) dut (.clk(clk), .rst(rst), .q(q));
    always #5 clk = ~clk;
    initial begin
        $monitor("%t q=%0d rst=%b", $time, q, rst);
        #12 rst = 0;
        $strobe("strobe q=%0d", q);
        $display("display q=%0d", q);
        n = 0;
        begin : count_loop
            forever begin
                @(posedge clk);
                n = n + 1;
                if (n == 3) disable count_loop;
            end
        end
        $display("left the loop after %0d edges at %0t", n, $time);
        -> done;
    end
    initial begin
        @(done);
        $display("done seen at %0d, width %0d", $time, $clog2(10));
        $finish;
    end
endmodule

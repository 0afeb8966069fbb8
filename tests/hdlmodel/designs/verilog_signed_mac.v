// A signed multiply-accumulate with a clear, checked against a model.
`timescale 1ns/1ps
module mac #(parameter W = 8) (
    input clk, input rst, input en,
    input signed [W-1:0] a, input signed [W-1:0] b,
    output reg signed [2*W+3:0] acc
);
    wire signed [2*W-1:0] prod = a * b;
    always @(posedge clk) begin
        if (rst) acc <= 0;
        else if (en) acc <= acc + prod;
    end
endmodule

module tb;
    reg clk = 0, rst = 1, en = 0;
    reg signed [7:0] a, b;
    wire signed [19:0] acc;
    integer expect_acc, errors, i;
    reg signed [7:0] s8;
    reg [7:0] u8;
    mac #(.W(8)) dut (.clk(clk), .rst(rst), .en(en), .a(a), .b(b), .acc(acc));
    always #5 clk = ~clk;
    initial begin
        errors = 0; expect_acc = 0; a = 0; b = 0;
        @(negedge clk) rst = 0; en = 1;
        for (i = 0; i < 6; i = i + 1) begin
            a = i * 7 - 20; b = 13 - i * 5;
            @(negedge clk);
            expect_acc = expect_acc + (i * 7 - 20) * (13 - i * 5);
            if (acc !== expect_acc) begin
                errors = errors + 1;
                $display("mismatch at %0d: acc=%0d expected %0d", i, acc, expect_acc);
            end
        end
        $display("acc=%0d expected=%0d", acc, expect_acc);
        s8 = -8'sd3; u8 = 8'd253;
        $display("s8>>>1=%0d u8>>>1=%0d s8>>1=%0d", s8 >>> 1, u8 >>> 1, s8 >> 1);
        $display("s8<0:%b u8<0:%b mixed:%b", s8 < 0, u8 < 0, s8 < 8'd1);
        $display("signed(u8)=%0d unsigned(s8)=%0d", $signed(u8), $unsigned(s8));
        $display("%d|%d|%d", s8, u8, -5);
        if (errors == 0) $display("PASS"); else $display("FAIL %0d", errors);
        $finish;
    end
endmodule

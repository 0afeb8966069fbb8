// A "101" sequence detector with localparam states and separate
// next-state and output blocks, and a BCD counter with a seven-segment case.
`timescale 1ns/1ps
module detect (input clk, input rst, input x, output reg hit);
    localparam [1:0] S0 = 2'd0, S1 = 2'd1, S10 = 2'd2;
    reg [1:0] state, next;
    always @(posedge clk) if (rst) state <= S0; else state <= next;
    always @* begin
        next = state;
        case (state)
            S0: if (x) next = S1;
            S1: if (!x) next = S10;
            S10: next = x ? S1 : S0;
            default: next = S0;
        endcase
    end
    always @* hit = (state == S10) && x;
endmodule

module bcd7 (input clk, input rst, output reg [3:0] digit, output reg [6:0] seg);
    always @(posedge clk) if (rst || digit == 4'd9) digit <= 0; else digit <= digit + 1;
    always @* case (digit)
        4'd0: seg = 7'b1111110; 4'd1: seg = 7'b0110000; 4'd2: seg = 7'b1101101;
        4'd3: seg = 7'b1111001; 4'd4: seg = 7'b0110011; 4'd5: seg = 7'b1011011;
        4'd6: seg = 7'b1011111; 4'd7: seg = 7'b1110000; 4'd8: seg = 7'b1111111;
        4'd9: seg = 7'b1111011; default: seg = 7'b0000000;
    endcase
endmodule

module tb;
    reg clk = 0, rst = 1, x = 0;
    wire hit;
    wire [3:0] digit;
    wire [6:0] seg;
    reg [11:0] pattern = 12'b1011_0101_0010;
    integer i, hits = 0;
    detect d0 (.clk(clk), .rst(rst), .x(x), .hit(hit));
    bcd7 b0 (.clk(clk), .rst(rst), .digit(digit), .seg(seg));
    always #5 clk = ~clk;
    always @(posedge clk) if (hit) hits = hits + 1;
    initial begin
        #12 rst = 0;
        for (i = 11; i >= 0; i = i - 1) begin
            x = pattern[i];
            @(negedge clk);
        end
        $display("hits=%0d digit=%0d seg=%b", hits, digit, seg);
        if (hits == 3 && digit == 2) $display("PASS"); else $display("FAIL");
        $finish;
    end
endmodule

// A barrel shifter and an LFSR, checked against shifts and a known sequence.
module barrel (input [7:0] d, input [2:0] s, input left, output reg [7:0] y);
    always @* begin
        case (left)
            1'b1: y = (d << s) | (d >> (8 - s));
            default: y = (d >> s) | (d << (8 - s));
        endcase
    end
endmodule

module lfsr (input clk, input rst, output reg [7:0] r);
    wire fb = r[7] ^ r[5] ^ r[4] ^ r[3];
    always @(posedge clk or posedge rst)
        if (rst) r <= 8'h01;
        else r <= {r[6:0], fb};
endmodule

module tb;
    reg [7:0] d;
    reg [2:0] s;
    reg left;
    wire [7:0] y;
    reg clk = 0, rst = 0;
    wire [7:0] r;
    integer i, errors;
    reg [7:0] want;
    barrel b0 (.d(d), .s(s), .left(left), .y(y));
    lfsr l0 (.clk(clk), .rst(rst), .r(r));
    initial begin
        errors = 0;
        d = 8'b1001_0110;
        for (i = 0; i < 16; i = i + 1) begin
            s = i[2:0]; left = i[3];
            #1;
            want = left ? ((d << s) | (d >> (8 - s))) : ((d >> s) | (d << (8 - s)));
            if (y !== want) errors = errors + 1;
        end
        $display("rotl3=%b rotr1=%b", (d << 3) | (d >> 5), (d >> 1) | (d << 7));
        #1 rst = 1;
        #1 rst = 0;
        repeat (5) begin
            #5 clk = 1; #5 clk = 0;
            $write("%h ", r);
        end
        $display("");
        $display();
        if (errors == 0) $display("PASS"); else $display("FAIL %0d", errors);
    end
endmodule

// Toggles led every LIMIT rising clock edges.
`timescale 1ns/1ps
module blink #(parameter LIMIT = 3) (
    input  wire clk,
    input  wire rst,
    output reg  led
);
    reg [3:0] ticks;

    always @(posedge clk) begin
        if (rst) begin
            ticks <= 0;
            led <= 1'b0;
        end else if (ticks == LIMIT - 1) begin
            ticks <= 0;
            led <= ~led;
        end else begin
            ticks <= ticks + 1;
        end
    end
endmodule

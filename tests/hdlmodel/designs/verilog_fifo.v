// A synchronous FIFO with parameters, filled and drained by a testbench task.
`timescale 1ns/1ps
module fifo #(parameter WIDTH = 8, parameter DEPTH = 4) (
    input clk, input rst, input wr, input rd,
    input [WIDTH-1:0] din, output [WIDTH-1:0] dout,
    output full, output empty
);
    localparam AW = $clog2(DEPTH);
    reg [WIDTH-1:0] mem [0:DEPTH-1];
    reg [AW:0] wptr, rptr;
    assign dout = mem[rptr[AW-1:0]];
    assign empty = wptr == rptr;
    assign full = (wptr[AW] != rptr[AW]) && (wptr[AW-1:0] == rptr[AW-1:0]);
    always @(posedge clk) begin
        if (rst) begin
            wptr <= 0;
            rptr <= 0;
        end else begin
            if (wr && !full) begin
                mem[wptr[AW-1:0]] <= din;
                wptr <= wptr + 1;
            end
            if (rd && !empty)
                rptr <= rptr + 1;
        end
    end
endmodule

module tb;
    reg clk = 0, rst = 1, wr = 0, rd = 0;
    reg [7:0] din = 0;
    wire [7:0] dout;
    wire full, empty;
    integer errors = 0, k;
    fifo #(.WIDTH(8), .DEPTH(4)) dut (clk, rst, wr, rd, din, dout, full, empty);
    always #5 clk = ~clk;
    task push(input [7:0] v);
        begin
            @(negedge clk);
            din = v; wr = 1;
            @(negedge clk);
            wr = 0;
        end
    endtask
    task pop(input [7:0] want);
        begin
            @(negedge clk);
            if (dout !== want) begin
                errors = errors + 1;
                $display("pop got %h want %h", dout, want);
            end
            rd = 1;
            @(negedge clk);
            rd = 0;
        end
    endtask
    initial begin
        #12 rst = 0;
        for (k = 0; k < 4; k = k + 1)
            push(8'hA0 + k);
        $display("full=%b empty=%b", full, empty);
        push(8'hFF); // dropped: the FIFO is full
        for (k = 0; k < 4; k = k + 1)
            pop(8'hA0 + k);
        $display("full=%b empty=%b at %0t", full, empty, $time);
        if (errors == 0) $display("PASS"); else $display("FAIL %0d", errors);
        $finish;
    end
endmodule

module counter #(parameter WIDTH = 4) (input clk, input rst, output reg [WIDTH-1:0] q);
  initial begin
    q = 0;
  end
  always @(posedge clk) begin
    if (rst)
      q <= 0;
    else
      q <= q + 1;
  end
endmodule

module vtop;
  reg clk;
  reg rst;
  wire [3:0] q;
  integer i;
  counter #(.WIDTH(4)) u_cnt (.clk(clk), .rst(rst), .q(q));
  initial begin
    clk = 0;
    rst = 1;
    #7 rst = 0;
    for (i = 0; i < 20; i = i + 1) begin
      #5 clk = ~clk;
    end
    $display("done q=%d", q);
    $finish;
  end
endmodule

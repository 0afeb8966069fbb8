// Gate primitives with and without delays, named and not, driven
// through every combination of their inputs (x and z among them).
`timescale 1ns/1ns
module tb;
  reg a, b, c, en;
  wire y_and, y_nand, y_or, y_nor, y_xor, y_xnor, y_and3;
  wire y_buf, y_not, y_buf2a, y_buf2b;
  wire t_bufif0, t_bufif1, t_notif0, t_notif1;
  wire d_and, d_xor, d_bufif1;

  and  g1 (y_and, a, b);
  nand g2 (y_nand, a, b);
  or   (y_or, a, b);
  nor  g4 (y_nor, a, b), g4b (y_and3_n, a, b);
  xor  g5 (y_xor, a, b);
  xnor g6 (y_xnor, a, b);
  and  g7 (y_and3, a, b, c);
  buf  g8 (y_buf, a);
  not  g9 (y_not, a);
  buf  g10 (y_buf2a, y_buf2b, b);
  bufif0 g11 (t_bufif0, a, en);
  bufif1 g12 (t_bufif1, a, en);
  notif0 g13 (t_notif0, a, en);
  notif1 g14 (t_notif1, a, en);
  and  #3 g15 (d_and, a, b);
  xor  #(2) g16 (d_xor, a, b);
  bufif1 #1 g17 (d_bufif1, a, en);

  wire y_and3_n;
  integer i;
  reg [1:0] levels [0:3];
  initial begin
    levels[0] = 2'b00; levels[1] = 2'b01; levels[2] = 2'b10; levels[3] = 2'b11;
    c = 1;
    for (i = 0; i < 64; i = i + 1) begin
      a  = i[1:0] == 0 ? 1'b0 : i[1:0] == 1 ? 1'b1 : i[1:0] == 2 ? 1'bx : 1'bz;
      b  = i[3:2] == 0 ? 1'b0 : i[3:2] == 1 ? 1'b1 : i[3:2] == 2 ? 1'bx : 1'bz;
      en = i[5:4] == 0 ? 1'b0 : i[5:4] == 1 ? 1'b1 : i[5:4] == 2 ? 1'bx : 1'bz;
      #5;
      $display("%0t a=%b b=%b en=%b and=%b nand=%b or=%b nor=%b xor=%b xnor=%b buf=%b not=%b if0=%b if1=%b nif0=%b nif1=%b",
               $time, a, b, en, y_and, y_nand, y_or, y_nor, y_xor, y_xnor, y_buf, y_not,
               t_bufif0, t_bufif1, t_notif0, t_notif1);
    end
    // pulses shorter than a gate's delay do not pass
    a = 1; b = 1; #1 b = 0; #1 b = 1; #10;
    $finish;
  end
endmodule

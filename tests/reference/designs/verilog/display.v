// $display and $write formats with their flags and widths, string
// literals as the numbers they are (in a reg, a memory word, an
// expression), and $bits.
module tb;
  reg [7:0] m [0:3];
  reg [7:0] c;
  reg [31:0] word;
  reg [8*5:1] str;
  reg [8*8:1] padded;
  reg [3:0] n;
  reg [7:0] b;
  reg [15:0] x;
  reg signed [7:0] s;
  initial begin
    m[0] = "H"; m[1] = "i"; c = "i"; word = "abcd"; str = "hello"; padded = "ab"; n = 4'd9;
    b = 8'hA5; x = 16'h0f0x; s = -8'sd3;
    $display("%h %h %h %s %s %b", m[0], c, word, str, word, m[1]);
    $display("[%s] [%0s] equal=%b less=%b", padded, "x", c == "i", "a" < "b");
    $display("[%-5d] [%05d] [%5d] [%0d] [%-3h] [%08b] [%-8s] [%8s]", 42, 42, 42, 42, 8'hA, n, "ab", "ab");
    $display("bits %0d %0d %0d %0d %0d %0d", $bits(c), $bits(word), $bits(n), $bits(8'hff), $bits(str), $bits(n + 8'd1));
    $display("[%3c] [%-3c] [%t] [%-10t] [%e] [%10.3f] [%-10.2f] [%g]", "A", "B", 5, 5, 1.5, 3.14159, 2.5, 0.0001);
    $display("%d %d %-4d| %0d %d", -5, 8'sd200, -3, s, s);
    $display("[%8b] [%3h] [%1h] [%-6o] [%06h] [%-08d] [%2d] [%8h]", n, b, b, b, b, 42, 1234, x);
    $display("[%5s] [%05s] [%-6t] [%06t] [%010.3f] [%-+8.2f] [%08.2e]", "ab", "ab", 7, 7, 3.14159, 2.5, 1.5);
    $display("[%d] [%0d] [%5d] [%-5d] [%05d] [%-05d] [%-d]", n, n, n, n, n, n, n);
    $display("[%d] [%5d] [%-5d] [%05d] [%0d]", 8'bx1, 8'bx1, 4'bz, 4'bz, 4'bx);
    $display("[%c%c%c] [%0c]", "a", 66, "xyz", "Q");
    $write("a"); $write("b\n");
    $display("%% %m");
    $display("%o %x %X %H", 8'o17, 255, 255, 16'hbeef);
    $display("%5s|%-5s|%0s|", "abcdefg", "x", "yz");
    $display(str, " ", n, " ", s);
  end
endmodule

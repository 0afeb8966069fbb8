// Files: $fopen with a mode (descriptors from 3) and without (channels),
// $fdisplay, $fwrite, $fflush, $fclose, a channel and a descriptor that
// name standard output, and a file opened again after its close.
`timescale 1ns/1ns
module tb;
  integer f, m, g;
  integer h = 0;
  reg [7:0] byte_v;
  initial begin
    f = $fopen("out_a.txt", "w");
    m = $fopen("out_b.txt");
    g = $fopen("out_c.txt", "w");
    $display("%h %h %h", f, m, g);
    byte_v = 8'h5a;
    $fdisplay(f, "line %0d: %b %h", 1, byte_v, byte_v);
    $fwrite(f, "x");
    $fwrite(f, "y\n");
    #5 $fdisplay(f, "at %0t", $time);
    $fdisplay(m | 1, "to b and to the console");
    $fdisplay(32'h8000_0001, "to the console by descriptor");
    $fflush(f);
    $fclose(f);
    $fclose(m);
    $fclose(g);
    h = $fopen("out_a.txt", "a");
    $display("again %h", h);
    $fdisplay(h);
    $fdisplay(h, "appended");
    $fclose(h);
    $finish;
  end
endmodule

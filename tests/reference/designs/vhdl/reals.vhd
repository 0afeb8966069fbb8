-- Reals: real'image as GHDL writes it, and math_real's common functions
-- (sin and cos left out: GHDL computes them with the IEEE package body's
-- own series, which parts from C's in the ninth digit).
library ieee;
use ieee.math_real.all;

entity tb is
end entity;

architecture sim of tb is
  signal r : real := 0.5;
begin
  process
  begin
    report real'image(0.5) & " " & real'image(1500.0) & " " & real'image(1.0e20) & " " & real'image(0.0)
      & " " & real'image(-2.5) & " " & real'image(123.456) & " " & real'image(1.0 / 3.0) & " " & real'image(9.99);
    report real'image(log(10.0)) & " " & real'image(log(8.0, 2.0)) & " " & real'image(sqrt(2.0))
      & " " & real'image(exp(1.0)) & " " & real'image(log2(1024.0)) & " " & real'image(log10(1000.0));
    report real'image(floor(-2.5)) & " " & real'image(ceil(2.1)) & " " & real'image(round(2.5))
      & " " & real'image(round(-2.5)) & " " & real'image(trunc(-2.7)) & " " & real'image(realmax(1.5, -2.0))
      & " " & real'image(realmin(1.5, -2.0)) & " " & real'image(math_pi);
    r <= 2.25;
    wait for 1 ns;
    r <= r * 4.0;
    wait for 1 ns;
    report "r = " & real'image(r) & ", integer(r) = " & integer'image(integer(r));
    wait;
  end process;
end architecture;

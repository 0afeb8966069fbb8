-- A clocked counter with a report per wrap, and a process that prints
-- through textio: the basics every other design builds on.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
use std.textio.all;

entity tb is
end entity;

architecture sim of tb is
  signal clk   : std_logic := '0';
  signal rst   : std_logic := '1';
  signal count : unsigned(3 downto 0);
  signal wraps : integer := 0;
  signal flag  : boolean := false;
  signal r     : real := 0.5;
begin
  clk <= not clk after 5 ns when now < 400 ns;
  rst <= '0' after 12 ns;

  counter : process (clk, rst)
  begin
    if rst = '1' then
      count <= (others => '0');
    elsif rising_edge(clk) then
      count <= count + 1;
      if count = 15 then
        wraps <= wraps + 1;
        report "wrap " & integer'image(wraps + 1);
      end if;
    end if;
  end process;

  flag <= count(3) = '1';
  r <= real(to_integer(count)) * 0.25;

  printer : process
    variable l : line;
  begin
    wait until wraps = 2;
    write(l, string'("two wraps at "));
    write(l, now);
    writeline(output, l);
    report "half way" severity warning;
    wait;
  end process;
end architecture;

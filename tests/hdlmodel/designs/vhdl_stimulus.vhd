-- An 8-bit adder checked against a stimulus file: each line holds two
-- operands and the expected sum; lines starting with '#' are comments.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity add8 is
  port (a, b : in unsigned(7 downto 0); s : out unsigned(7 downto 0));
end entity;

architecture rtl of add8 is
begin
  s <= a + b;
end architecture;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
use std.textio.all;

entity stimulus_tb is end entity;

architecture sim of stimulus_tb is
  signal a, b, s : unsigned(7 downto 0) := (others => '0');
  signal vectors, failures : integer := 0;
begin
  dut : entity work.add8 port map (a => a, b => b, s => s);

  process
    file stim : text open read_mode is "vhdl_stimulus.txt";
    variable l : line;
    variable x, y, want : integer;
    variable c : character;
    variable n, bad : integer := 0;
  begin
    while not endfile(stim) loop
      readline(stim, l);
      if l'length = 0 then next; end if;
      read(l, c);
      if c = '#' then next; end if;
      deallocate(l);
      n := n + 1;
      vectors <= n;
    end loop;
    file_close(stim);
    file_open(stim, "vhdl_stimulus.txt", read_mode);
    n := 0;
    while not endfile(stim) loop
      readline(stim, l);
      next when l'length = 0;
      next when l(1) = '#';
      read(l, x);
      read(l, y);
      read(l, want);
      a <= to_unsigned(x, 8);
      b <= to_unsigned(y, 8);
      wait for 10 ns;
      if to_integer(s) /= want then
        bad := bad + 1;
        report "mismatch: " & integer'image(x) & " + " & integer'image(y) & " gave " & integer'image(to_integer(s))
          severity error;
      end if;
    end loop;
    failures <= bad;
    report "stimulus done: " & integer'image(vectors) & " vectors, " & integer'image(bad) & " failures";
    wait;
  end process;
end architecture;

-- An ALU whose result is chosen by a selected signal assignment, with an
-- aggregate of several choices for the flags.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity alu is
  port (a, b  : in  unsigned(7 downto 0);
        op    : in  std_logic_vector(2 downto 0);
        y     : out unsigned(7 downto 0);
        zero  : out std_logic);
end entity alu;

architecture rtl of alu is
  signal r : unsigned(7 downto 0);
begin
  with op select r <=
    a + b           when "000",
    a - b           when "001",
    a and b         when "010" | "011",
    a or b          when "100",
    shift_left(a, 1) when "101",
    (others => '0') when others;
  y <= r;
  zero <= '1' when r = 0 else '0';
end architecture rtl;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity alu_tb is
end entity alu_tb;

architecture sim of alu_tb is
  signal a, b, y : unsigned(7 downto 0);
  signal op      : std_logic_vector(2 downto 0) := "000";
  signal zero    : std_logic;
  signal flags   : std_logic_vector(7 downto 0) := (0 | 2 | 5 => '1', others => '0');
  signal checked : integer := 0;
begin
  u: entity work.alu port map (a => a, b => b, op => op, y => y, zero => zero);

  process
    type result_table is array (0 to 7) of integer;
    constant expected : result_table := (25, 15, 4, 4, 21, 40, 0, 0);
  begin
    a <= to_unsigned(20, 8);
    b <= to_unsigned(5, 8);
    for k in 0 to 7 loop
      op <= std_logic_vector(to_unsigned(k, 3));
      wait for 10 ns;
      assert to_integer(y) = expected(k)
        report "op " & integer'image(k) & " gave " & integer'image(to_integer(y)) severity error;
      checked <= checked + 1;
    end loop;
    op <= "001";
    wait;
  end process;
end architecture sim;

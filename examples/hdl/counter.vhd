-- A counter with synchronous reset and enable.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
use work.util_pkg.all;

entity counter is
  generic (WIDTH : natural := 4);
  port (
    clk   : in  std_logic;
    rst   : in  std_logic;
    en    : in  std_logic;
    count : out unsigned(WIDTH - 1 downto 0)
  );
end entity counter;

architecture rtl of counter is
  signal value : unsigned(WIDTH - 1 downto 0) := (others => '0');
begin
  p_count : process (clk)
    variable next_value : unsigned(WIDTH - 1 downto 0) := (others => '0');
  begin
    if rising_edge(clk) then
      if rst = '1' then
        next_value := (others => '0');
      elsif en = '1' then
        next_value := increment(value);
      end if;
      value <= next_value;
    end if;
  end process p_count;

  count <= value;
end architecture rtl;

library ieee;
use ieee.std_logic_1164.all;
use work.calc_pkg.all;

entity leaf is
  generic (WIDTH : integer := 4);
  port (clk : in std_logic;
        rst : in std_logic;
        q   : out std_logic_vector(WIDTH-1 downto 0);
        total : out integer);
end entity leaf;

architecture rtl of leaf is
  signal count : std_logic_vector(WIDTH-1 downto 0) := (others => '0');
begin
  q <= count;
  p_leaf : process
    variable acc : integer := 0;
  begin
    wait until rising_edge(clk);
    if rst = '1' then
      acc := 0;
      count <= (others => '0');
    else
      bump(acc, 1);
      count <= not count;
    end if;
    total <= acc;
  end process p_leaf;
end architecture rtl;

-- Four registers made by a for-generate, a flag made by an if-generate
-- and an if-generate whose condition is false.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity gen_reg is
  port (clk : in std_logic;
        d   : in std_logic_vector(3 downto 0);
        q   : out std_logic_vector(3 downto 0));
end entity;

architecture rtl of gen_reg is
begin
  latch: process (clk)
  begin
    if rising_edge(clk) then
      q <= d;
    end if;
  end process;
end architecture;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity gen_top is
  generic (N : integer := 4);
end entity;

architecture rtl of gen_top is
  component gen_reg
    port (clk : in std_logic;
          d   : in std_logic_vector(3 downto 0);
          q   : out std_logic_vector(3 downto 0));
  end component;
  signal clk   : std_logic := '0';
  signal count : unsigned(3 downto 0) := (others => '0');
  signal flag  : std_logic := '0';
begin
  clk <= not clk after 5 ns;

  tick: process (clk)
  begin
    if rising_edge(clk) then
      count <= count + 1;
    end if;
  end process;

  g: for i in 0 to N - 1 generate
    signal d, q : std_logic_vector(3 downto 0);
  begin
    d <= std_logic_vector(count + i);
    u: gen_reg port map (clk => clk, d => d, q => q);
  end generate g;

  f: if N = 4 generate
    signal seen : integer := 0;
  begin
    watch: process (clk)
    begin
      if rising_edge(clk) then
        seen <= seen + 1;
      end if;
    end process;
    flag <= '1' when count = 3 else '0';
  end generate;

  never: if N > 8 generate
    flag <= 'X';
  end generate;
end architecture;

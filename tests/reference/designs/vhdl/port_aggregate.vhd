-- Aggregates as the actuals of ports whose width comes from a generic
-- (given in the generic map and by its default).
library ieee;
use ieee.std_logic_1164.all;
entity reg is
  generic (W : natural := 8);
  port (clk : in std_logic; d : in std_logic_vector(W - 1 downto 0); q : out std_logic_vector(W - 1 downto 0));
end;
architecture a of reg is
begin
  process (clk) begin if rising_edge(clk) then q <= d; end if; end process;
end;
library ieee;
use ieee.std_logic_1164.all;
entity tb is end;
architecture a of tb is
  signal clk : std_logic := '0';
  signal q : std_logic_vector(3 downto 0);
  signal q8 : std_logic_vector(7 downto 0);
begin
  clk <= not clk after 5 ns when now < 30 ns;
  u : entity work.reg generic map (W => 4) port map (clk => clk, d => (others => '1'), q => q);
  u8 : entity work.reg port map (clk => clk, d => (0 => '1', 5 => '1', others => '0'), q => q8);
  process begin wait for 20 ns; report "q=" & to_string(q) & " q8=" & to_string(q8); wait; end process;
end;

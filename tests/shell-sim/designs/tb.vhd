library ieee;
use ieee.std_logic_1164.all;

entity tb is
end entity tb;

architecture sim of tb is
  signal clk : std_logic := '0';
  signal rst : std_logic := '1';
  signal busy : boolean := false;
  signal data : std_logic_vector(7 downto 0);
  signal cycles : integer := 0;
begin
  u_mid : entity work.mid
    generic map (W => 8)
    port map (clk => clk, rst => rst, busy => busy, data => data);

  p_clk : process
  begin
    while cycles < 20 loop
      clk <= '0';
      wait for 5 ns;
      clk <= '1';
      wait for 5 ns;
      cycles <= cycles + 1;
    end loop;
    wait;
  end process p_clk;

  p_rst : process
  begin
    wait for 12 ns;
    rst <= '0';
    wait;
  end process p_rst;

  p_check : process
  begin
    wait for 100 ns;
    assert cycles < 5 report "too many cycles" severity error;
    wait;
  end process p_check;
end architecture sim;

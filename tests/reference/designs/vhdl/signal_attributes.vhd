-- Attributes of a signal over time read in a clocked process: 'stable,
-- 'quiet, 'delayed, 'active, 'last_event and 'last_active, with and
-- without a time.
library ieee;
use ieee.std_logic_1164.all;
entity tb is end;
architecture a of tb is
  signal clk : std_logic := '0';
  signal d : std_logic := '0';
  signal q : std_logic;
  signal same : std_logic := '0';
begin
  clk <= not clk after 10 ns when now < 200 ns;
  process begin
    wait for 3 ns; d <= '1'; wait for 30 ns; d <= '0'; wait for 14 ns; d <= '1';
    wait for 20 ns; same <= '0'; wait for 5 ns; same <= '0';
    wait;
  end process;
  process (clk) begin
    if rising_edge(clk) then
      q <= d;
      report "edge: d'stable(5 ns)=" & boolean'image(d'stable(5 ns)) & " d'stable=" & boolean'image(d'stable)
        & " clk'stable=" & boolean'image(clk'stable) & " d'last_event=" & time'image(d'last_event)
        & " d'delayed(5 ns)=" & std_logic'image(d'delayed(5 ns)) & " clk'delayed=" & std_logic'image(clk'delayed)
        & " same'quiet(4 ns)=" & boolean'image(same'quiet(4 ns)) & " same'active=" & boolean'image(same'active)
        & " same'last_active=" & time'image(same'last_active) & " q'last_event=" & time'image(q'last_event);
    end if;
  end process;
end;

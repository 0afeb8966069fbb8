-- A glitch filter: a noisy input is delayed inertially, so pulses shorter
-- than the filter's delay vanish, while a transport copy keeps them all.
-- The testbench counts the rising edges of both.
library ieee;
use ieee.std_logic_1164.all;

entity glitch_filter is
  generic (hold : time := 4 ns);
  port (raw : in std_logic; clean, copy : out std_logic);
end entity;

architecture rtl of glitch_filter is
begin
  clean <= raw after hold;           -- inertial: pulses under 4 ns are swallowed
  copy <= transport raw after hold;  -- every pulse, delayed
end architecture;

library ieee;
use ieee.std_logic_1164.all;

entity glitch_tb is end entity;

architecture sim of glitch_tb is
  signal raw : std_logic := '0';
  signal clean, copy : std_logic;
  signal clean_rises, copy_rises : integer := 0;
begin
  dut : entity work.glitch_filter port map (raw => raw, clean => clean, copy => copy);

  process (clean) begin
    if rising_edge(clean) then clean_rises <= clean_rises + 1; end if;
  end process;
  process (copy) begin
    if rising_edge(copy) then copy_rises <= copy_rises + 1; end if;
  end process;

  process
    type widths_t is array (0 to 4) of time;
    constant widths : widths_t := (1 ns, 3 ns, 10 ns, 2 ns, 6 ns);
  begin
    wait for 10 ns;
    for k in widths'range loop
      raw <= '1';
      wait for widths(k);
      raw <= '0';
      wait for 20 ns;
    end loop;
    report "rising edges: clean " & integer'image(clean_rises) & ", copy " & integer'image(copy_rises);
    assert clean_rises = 2 report "the filter let a glitch through" severity error;
    wait;
  end process;
end architecture;

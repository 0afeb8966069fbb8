-- A debouncer: the output follows the input once it has been stable for
-- a number of clock cycles given by a generic.
library ieee;
use ieee.std_logic_1164.all;

entity debounce is
  generic (STABLE_CYCLES : positive := 4);
  port (clk : in std_logic; btn : in std_logic; clean : out std_logic := '0');
end entity;

architecture rtl of debounce is
  signal sync : std_logic_vector(1 downto 0) := "00";
begin
  process (clk)
    variable counter : natural range 0 to STABLE_CYCLES := 0;
    variable state : std_logic := '0';
  begin
    if clk'event and clk = '1' then
      sync <= sync(0) & btn;
      if sync(1) /= state then
        counter := counter + 1;
        if counter = STABLE_CYCLES then
          state := sync(1);
          clean <= state;
          counter := 0;
        end if;
      else
        counter := 0;
      end if;
    end if;
  end process;
end architecture;

library ieee;
use ieee.std_logic_1164.all;

entity debounce_tb is
end entity;

architecture sim of debounce_tb is
  signal clk : std_logic := '0';
  signal btn, clean : std_logic := '0';
  signal rises : natural := 0;
begin
  clk <= not clk after 5 ns;
  dut : entity work.debounce generic map (STABLE_CYCLES => 4) port map (clk => clk, btn => btn, clean => clean);

  process
  begin
    -- bouncing press: glitches shorter than four cycles
    btn <= '1' after 12 ns, '0' after 22 ns, '1' after 35 ns, '0' after 48 ns, '1' after 60 ns;
    wait for 200 ns;
    assert clean = '1' report "not pressed after the bounces" severity error;
    btn <= '0';
    wait for 20 ns;
    assert clean = '1' report "released too early" severity error;
    wait for 100 ns;
    assert clean = '0' report "not released" severity error;
    report "debounce done at " & time'image(now);
    wait;
  end process;

  process (clean)
  begin
    if clean'event and clean = '1' and clean'last_value = '0' then
      rises <= rises + 1;
    end if;
  end process;
end architecture;

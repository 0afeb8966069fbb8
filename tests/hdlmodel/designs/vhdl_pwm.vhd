-- A PWM generator with a counter and a duty-cycle register; the
-- testbench measures the high time of one period for several duties.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity pwm is
  generic (BITS : natural := 4);
  port (clk, rst : in std_logic;
        duty : in unsigned(BITS - 1 downto 0);
        pwm_out : out std_logic);
end entity;

architecture rtl of pwm is
  signal counter : unsigned(BITS - 1 downto 0) := (others => '0');
begin
  process (clk, rst)
  begin
    if rst = '1' then
      counter <= (others => '0');
    elsif rising_edge(clk) then
      counter <= counter + 1;
    end if;
  end process;
  pwm_out <= '1' when counter < duty else '0';
end architecture;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity pwm_tb is
end entity;

architecture sim of pwm_tb is
  constant T : time := 10 ns;
  signal clk : std_logic := '0';
  signal rst : std_logic := '1';
  signal duty : unsigned(3 downto 0) := (others => '0');
  signal pwm_out : std_logic;
  signal stop : boolean := false;
  signal last_high : time := 0 ns;
begin
  clk <= '0' when stop else not clk after T / 2;
  dut : entity work.pwm generic map (BITS => 4) port map (clk, rst, duty, pwm_out);

  process
    variable t_rise, high : time;
    type duties_t is array (natural range <>) of natural;
    constant DUTIES : duties_t := (4, 8, 12);
  begin
    wait for 2 * T;
    rst <= '0';
    for k in DUTIES'range loop
      duty <= to_unsigned(DUTIES(k), duty'length);
      -- the first high phase after a change is partial: measure the next
      wait until pwm_out = '0';
      wait until pwm_out = '1';
      t_rise := now;
      wait until pwm_out = '0';
      high := now - t_rise;
      last_high <= high;
      report "duty " & integer'image(DUTIES(k)) & ": high for " & time'image(high);
      assert high = DUTIES(k) * T report "wrong high time" severity error;
    end loop;
    stop <= true;
    wait;
  end process;
end architecture;

-- A traffic-light controller in the two-process style: an enumeration,
-- a registered state and a combinational next-state process.
library ieee;
use ieee.std_logic_1164.all;

entity traffic is
  generic (GREEN_TIME : natural := 5; YELLOW_TIME : natural := 2);
  port (clk, rst : in std_logic;
        car : in std_logic;
        red, yellow, green : out std_logic);
end entity;

architecture rtl of traffic is
  type state_type is (S_RED, S_GREEN, S_YELLOW);
  signal state, next_state : state_type;
  signal timer : natural := 0;
  signal timer_clear : std_logic;
begin
  reg : process (clk, rst)
  begin
    if rst = '1' then
      state <= S_RED;
      timer <= 0;
    elsif rising_edge(clk) then
      state <= next_state;
      if timer_clear = '1' then
        timer <= 0;
      else
        timer <= timer + 1;
      end if;
    end if;
  end process;

  comb : process (state, timer, car)
  begin
    next_state <= state;
    timer_clear <= '0';
    red <= '0';
    yellow <= '0';
    green <= '0';
    case state is
      when S_RED =>
        red <= '1';
        if car = '1' then
          next_state <= S_GREEN;
          timer_clear <= '1';
        end if;
      when S_GREEN =>
        green <= '1';
        if timer = GREEN_TIME - 1 then
          next_state <= S_YELLOW;
          timer_clear <= '1';
        end if;
      when S_YELLOW =>
        yellow <= '1';
        if timer = YELLOW_TIME - 1 then
          next_state <= S_RED;
          timer_clear <= '1';
        end if;
    end case;
  end process;
end architecture;

library ieee;
use ieee.std_logic_1164.all;

entity traffic_tb is
end entity;

architecture sim of traffic_tb is
  signal clk, rst, car : std_logic := '0';
  signal red, yellow, green : std_logic;
  signal greens, yellows : natural := 0;
  signal finished : boolean := false;
begin
  clk <= not clk after 5 ns when not finished;
  dut : entity work.traffic generic map (GREEN_TIME => 3, YELLOW_TIME => 2)
    port map (clk => clk, rst => rst, car => car, red => red, yellow => yellow, green => green);

  count : process (clk)
  begin
    if rising_edge(clk) then
      if green = '1' then greens <= greens + 1; end if;
      if yellow = '1' then yellows <= yellows + 1; end if;
    end if;
  end process;

  stim : process
  begin
    rst <= '1';
    wait for 12 ns;
    rst <= '0';
    wait for 20 ns;
    assert red = '1' and green = '0' report "should wait at red" severity error;
    car <= '1';
    wait until green = '1';
    report "green at " & time'image(now);
    car <= '0';
    wait until yellow = '1';
    report "yellow at " & time'image(now);
    wait until red = '1';
    report "red at " & time'image(now);
    wait for 30 ns;
    assert red = '1' report "no car: stays red" severity error;
    finished <= true;
    wait;
  end process;
end architecture;

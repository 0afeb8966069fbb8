-- A traffic-light controller whose outputs travel as one record; the
-- package holds the record type and a constant of it.
library ieee;
use ieee.std_logic_1164.all;

package lights_pkg is
  type lights_t is record
    red    : std_logic;
    yellow : std_logic;
    green  : std_logic;
    code   : std_logic_vector(1 downto 0);
    ticks  : integer;
  end record lights_t;
  constant ALL_OFF : lights_t := (red => '0', yellow => '0', green => '0', code => "00", ticks => 0);
end package lights_pkg;

library ieee;
use ieee.std_logic_1164.all;
use work.lights_pkg.all;

entity lights is
  port (clk, rst : in std_logic;
        outs     : out lights_t);
end entity lights;

architecture rtl of lights is
  type state_t is (s_red, s_green, s_yellow);
  signal state : state_t := s_red;
  signal o     : lights_t := ALL_OFF;
begin
  process (clk)
  begin
    if rising_edge(clk) then
      if rst = '1' then
        state <= s_red;
        o <= ALL_OFF;
      else
        o.ticks <= o.ticks + 1;
        case state is
          when s_red =>
            state <= s_green;
            o.red <= '0';
            o.green <= '1';
            o.code <= "01";
          when s_green =>
            state <= s_yellow;
            o.green <= '0';
            o.yellow <= '1';
            o.code <= "10";
          when s_yellow =>
            state <= s_red;
            o.yellow <= '0';
            o.red <= '1';
            o.code(1) <= '1';
            o.code(0) <= '1';
        end case;
      end if;
    end if;
  end process;
  outs <= o;
end architecture rtl;

library ieee;
use ieee.std_logic_1164.all;
use work.lights_pkg.all;

entity fsm_tb is
end entity fsm_tb;

architecture sim of fsm_tb is
  signal clk  : std_logic := '0';
  signal rst  : std_logic := '1';
  signal outs : lights_t;
  signal seen_green : boolean := false;
begin
  clk <= not clk after 5 ns;
  dut: entity work.lights port map (clk => clk, rst => rst, outs => outs);
  process
  begin
    wait until rising_edge(clk);
    rst <= '0';
    wait until rising_edge(clk);
    wait for 1 ns;
    seen_green <= outs.green = '1' and outs.code = "01";
    assert outs /= ALL_OFF report "still all off" severity error;
    wait;
  end process;
end architecture sim;

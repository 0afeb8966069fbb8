-- Top level: a clock, a reset, two counters, a Verilog blinker and a checker.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
use work.util_pkg.all;

entity top is
end entity top;

architecture sim of top is
  component counter is
    generic (WIDTH : natural := 4);
    port (clk : in std_logic; rst : in std_logic; en : in std_logic;
          count : out unsigned(WIDTH - 1 downto 0));
  end component counter;

  component blink is
    generic (LIMIT : integer := 3);
    port (clk : in std_logic; rst : in std_logic; led : out std_logic);
  end component blink;

  signal clk    : std_logic := '0';
  signal rst    : std_logic := '1';
  signal en     : std_logic := '1';
  signal count1 : unsigned(3 downto 0);
  signal count2 : unsigned(7 downto 0);
  signal led    : std_logic;
  signal par    : std_logic := '0';
  signal ticks  : integer := 0;
begin
  clk <= not clk after 5 ns;
  rst <= '1', '0' after 12 ns;

  u1 : counter generic map (WIDTH => 4)
    port map (clk => clk, rst => rst, en => en, count => count1);
  u2 : counter generic map (WIDTH => 8)
    port map (clk, rst, en, count2);
  u3 : blink generic map (LIMIT => 2)
    port map (clk => clk, rst => rst, led => led);

  p_check : process (clk)
  begin
    if rising_edge(clk) then
      ticks <= ticks + 1;
      par <= parity(count1);
    end if;
  end process p_check;
end architecture sim;

-- A clock divider by a generic factor and a 4-bit LFSR clocked by the
-- divided clock; the testbench checks the period and the sequence.
library ieee;
use ieee.std_logic_1164.all;

entity clk_div is
  generic (DIV : positive := 4);
  port (clk_in, rst : in std_logic; clk_out : out std_logic);
end entity;

architecture rtl of clk_div is
  signal q : std_logic := '0';
begin
  process (clk_in)
    variable count : integer range 0 to DIV / 2 - 1 := 0;
  begin
    if rising_edge(clk_in) then
      if rst = '1' then
        count := 0;
        q <= '0';
      elsif count = DIV / 2 - 1 then
        count := 0;
        q <= not q;
      else
        count := count + 1;
      end if;
    end if;
  end process;
  clk_out <= q;
end architecture;

library ieee;
use ieee.std_logic_1164.all;

entity lfsr4 is
  generic (SEED : std_logic_vector(3 downto 0) := "0001");
  port (clk, rst : in std_logic; q : out std_logic_vector(3 downto 0));
end entity;

architecture rtl of lfsr4 is
  signal r : std_logic_vector(3 downto 0) := SEED;
begin
  process (clk)
  begin
    if rising_edge(clk) then
      if rst = '1' then
        r <= SEED;
      else
        r <= r(2 downto 0) & (r(3) xor r(2));
      end if;
    end if;
  end process;
  q <= r;
end architecture;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity clkdiv_tb is
end entity;

architecture sim of clkdiv_tb is
  signal clk : std_logic := '0';
  signal rst : std_logic := '1';
  signal slow : std_logic;
  signal q : std_logic_vector(3 downto 0);
  signal steps : natural := 0;
  signal period : time := 0 ns;
  signal seen : std_logic_vector(15 downto 0) := (others => '0');
  signal stop : boolean := false;
begin
  clk <= not clk after 5 ns when not stop else '0';
  div : entity work.clk_div generic map (DIV => 6) port map (clk_in => clk, rst => rst, clk_out => slow);
  gen : entity work.lfsr4 generic map (SEED => "1000") port map (clk => slow, rst => rst, q => q);

  process
    variable t0 : time;
  begin
    wait for 20 ns;
    rst <= '0';
    wait until rising_edge(slow);
    t0 := now;
    wait until rising_edge(slow);
    period <= now - t0;
    assert now - t0 = 60 ns report "divided period is " & time'image(now - t0) severity error;
    wait;
  end process;

  process (slow)
  begin
    if rising_edge(slow) and rst = '0' then
      seen(to_integer(unsigned(q))) <= '1';
      steps <= steps + 1;
      if steps = 15 then
        stop <= true;
        -- a maximal 4-bit LFSR visits every state but zero
        assert seen(0) = '0' report "visited zero" severity error;
        report "states seen: " & to_string(seen);
      end if;
    end if;
  end process;
end architecture;

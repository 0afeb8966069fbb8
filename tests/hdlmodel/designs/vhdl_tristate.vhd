-- A register file read through a shared tri-state bus: two banks drive
-- the same std_logic_vector, each releasing it with 'Z' when not selected,
-- plus an open-drain line with a weak pull-up and an inout port.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity bank is
  generic (BASE : natural := 0);
  port (clk : in std_logic;
        we : in std_logic;
        addr : in unsigned(2 downto 0);
        wdata : in std_logic_vector(7 downto 0);
        oe : in std_logic;
        rbus : out std_logic_vector(7 downto 0));
end entity;

architecture rtl of bank is
  type regs_t is array (0 to 3) of std_logic_vector(7 downto 0);
  signal regs : regs_t := (others => (others => '0'));
  signal mine : boolean;
begin
  mine <= to_integer(addr) / 4 = BASE / 4;
  process (clk)
  begin
    if rising_edge(clk) then
      if we = '1' and mine then
        regs(to_integer(addr) mod 4) <= wdata;
      end if;
    end if;
  end process;
  rbus <= regs(to_integer(addr) mod 4) when oe = '1' and mine else (others => 'Z');
end architecture;

library ieee;
use ieee.std_logic_1164.all;

entity pin is
  port (io : inout std_logic; pull_low : in std_logic; seen : out std_logic);
end entity;

architecture rtl of pin is
begin
  io <= '0' when pull_low = '1' else 'Z';
  seen <= io;
end architecture;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity tristate_tb is
end entity;

architecture sim of tristate_tb is
  signal clk : std_logic := '0';
  signal we, oe : std_logic := '0';
  signal addr : unsigned(2 downto 0) := "000";
  signal wdata : std_logic_vector(7 downto 0) := x"00";
  signal rbus : std_logic_vector(7 downto 0);
  signal line_od : std_logic;
  signal seen_a, seen_b : std_logic;
  signal pull_a, pull_b : std_logic := '0';
  signal clash : std_logic_vector(3 downto 0);
  signal errors : natural := 0;
begin
  clk <= not clk after 5 ns when now < 200 ns;
  b0 : entity work.bank generic map (BASE => 0) port map (clk, we, addr, wdata, oe, rbus);
  b1 : entity work.bank generic map (BASE => 4) port map (clk, we, addr, wdata, oe, rbus);

  line_od <= 'H';
  pa : entity work.pin port map (io => line_od, pull_low => pull_a, seen => seen_a);
  pb : entity work.pin port map (io => line_od, pull_low => pull_b, seen => seen_b);

  -- two processes drive the elements of clash with conflicting values
  clash <= "01ZL";
  process
  begin
    clash <= "1Z0H";
    wait;
  end process;

  stim : process
    procedure write_reg(a : natural; d : std_logic_vector(7 downto 0)) is
    begin
      addr <= to_unsigned(a, 3);
      wdata <= d;
      we <= '1';
      wait until rising_edge(clk);
      we <= '0';
      wait for 1 ns;
    end procedure;
    procedure expect_bus(a : natural; d : std_logic_vector(7 downto 0)) is
    begin
      addr <= to_unsigned(a, 3);
      oe <= '1';
      wait for 2 ns;
      if rbus /= d then
        report "bus at " & integer'image(a) & " is " & to_string(rbus) severity error;
        errors <= errors + 1;
      end if;
      oe <= '0';
      wait for 2 ns;
    end procedure;
  begin
    wait for 1 ns;
    write_reg(1, x"11");
    write_reg(6, x"66");
    expect_bus(1, x"11");
    expect_bus(6, x"66");
    expect_bus(5, x"00");
    assert rbus = "ZZZZZZZZ" report "bus not released" severity error;
    pull_a <= '1';
    wait for 1 ns;
    assert line_od = '0' and seen_b = '0' report "open drain not low" severity error;
    pull_a <= '0';
    wait for 1 ns;
    assert line_od = 'H' report "pull-up lost" severity error;
    report "bus test done: errors = " & integer'image(errors) & ", clash = " & to_string(clash);
    wait;
  end process;
end architecture;

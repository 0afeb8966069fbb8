-- A register file kept as an array of records: each entry a value and a
-- valid flag, written by index and field, read back through a record port.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity regfile_tb is
end entity regfile_tb;

architecture sim of regfile_tb is
  type entry_t is record
    value : unsigned(7 downto 0);
    valid : boolean;
  end record;
  type file_t is array (0 to 3) of entry_t;

  signal clk   : std_logic := '0';
  signal regs  : file_t := (others => (value => (others => '0'), valid => false));
  signal waddr : integer range 0 to 3 := 0;
  signal wdata : unsigned(7 downto 0) := (others => '0');
  signal we    : std_logic := '0';
  signal rout  : entry_t;
  signal raddr : integer range 0 to 3 := 0;
  signal total : integer := 0;
begin
  clk <= not clk after 5 ns;

  write: process (clk)
  begin
    if rising_edge(clk) and we = '1' then
      regs(waddr).value <= wdata;
      regs(waddr).valid <= true;
    end if;
  end process write;

  rout <= regs(raddr);

  check: process
    variable sum : integer := 0;
    variable e : entry_t;
  begin
    we <= '1';
    for k in 0 to 3 loop
      waddr <= k;
      wdata <= to_unsigned(10 * (k + 1), 8);
      wait until rising_edge(clk);
    end loop;
    we <= '0';
    wait for 1 ns;
    for k in regs'range loop
      e := regs(k);
      if e.valid then
        sum := sum + to_integer(e.value);
      end if;
    end loop;
    total <= sum;
    raddr <= 2;
    wait for 1 ns;
    assert rout = regs(2) report "read port differs" severity error;
    assert rout.value(4) = '1' report "bit 4 of entry 2" severity error;
    wait;
  end process check;
end architecture sim;

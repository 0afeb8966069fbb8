-- A package with constants, a function and a procedure (with a body), a
-- simple memory-mapped slave, and a testbench whose procedures drive the
-- bus handshake through signal parameters.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

package bus_pkg is
  constant ADDR_W : natural := 4;
  constant DATA_W : natural := 8;
  constant T_CLK : time := 10 ns;
  subtype addr_t is std_logic_vector(ADDR_W - 1 downto 0);
  subtype data_t is std_logic_vector(DATA_W - 1 downto 0);
  function parity(d : std_logic_vector) return std_logic;
  procedure bus_write(signal clk : in std_logic;
                      signal addr : out addr_t;
                      signal data : out data_t;
                      signal wr : out std_logic;
                      signal ack : in std_logic;
                      a : in natural; d : in natural);
end package;

package body bus_pkg is
  function parity(d : std_logic_vector) return std_logic is
    variable p : std_logic := '0';
  begin
    for i in d'range loop
      p := p xor d(i);
    end loop;
    return p;
  end function;

  procedure bus_write(signal clk : in std_logic;
                      signal addr : out addr_t;
                      signal data : out data_t;
                      signal wr : out std_logic;
                      signal ack : in std_logic;
                      a : in natural; d : in natural) is
  begin
    wait until rising_edge(clk);
    addr <= std_logic_vector(to_unsigned(a, ADDR_W));
    data <= std_logic_vector(to_unsigned(d, DATA_W));
    wr <= '1';
    wait until ack = '1';
    wait until rising_edge(clk);
    wr <= '0';
    wait until ack = '0';
  end procedure;
end package body;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
use work.bus_pkg.all;

entity slave is
  port (clk : in std_logic;
        addr : in addr_t;
        wdata : in data_t;
        wr, rd : in std_logic;
        rdata : out data_t;
        ack : out std_logic;
        par : out std_logic);
end entity;

architecture rtl of slave is
  type mem_t is array (0 to 2 ** ADDR_W - 1) of data_t;
  signal mem : mem_t := (others => (others => '0'));
begin
  process (clk)
  begin
    if rising_edge(clk) then
      ack <= '0';
      if wr = '1' then
        mem(to_integer(unsigned(addr))) <= wdata;
        par <= parity(wdata);
        ack <= '1';
      elsif rd = '1' then
        rdata <= mem(to_integer(unsigned(addr)));
        ack <= '1';
      end if;
    end if;
  end process;
end architecture;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
use work.bus_pkg.all;

entity busproc_tb is
end entity;

architecture sim of busproc_tb is
  signal clk : std_logic := '0';
  signal addr : addr_t := (others => '0');
  signal wdata, rdata : data_t;
  signal wr, rd : std_logic := '0';
  signal ack, par : std_logic;
  signal checked : natural := 0;
  signal stop : boolean := false;

  procedure bus_read(signal clk : in std_logic; signal addr : out addr_t; signal rd : out std_logic;
                     signal ack : in std_logic; signal rdata : in data_t;
                     a : in natural; value : out natural) is
  begin
    wait until rising_edge(clk);
    addr <= std_logic_vector(to_unsigned(a, ADDR_W));
    rd <= '1';
    wait until ack = '1';
    value := to_integer(unsigned(rdata));
    wait until rising_edge(clk);
    rd <= '0';
    wait until ack = '0';
  end procedure;
begin
  clk <= not clk after T_CLK / 2 when not stop;
  dut : entity work.slave port map (clk, addr, wdata, wr, rd, rdata, ack, par);

  process
    variable v : natural;
    variable total : integer := 0;
  begin
    for i in 0 to 3 loop
      bus_write(clk, addr, wdata, wr, ack, i, 10 * i + 7);
    end loop;
    assert par = parity(std_logic_vector(to_unsigned(37, 8))) report "parity" severity error;
    for i in 3 downto 0 loop
      bus_read(clk, addr, rd, ack, rdata, i, v);
      if v /= 10 * i + 7 then
        report "read " & integer'image(i) & " gave " & integer'image(v) severity error;
      end if;
      total := total + v;
      checked <= checked + 1;
    end loop;
    report "sum of reads = " & integer'image(total) & " at " & time'image(now);
    stop <= true;
    wait;
  end process;
end architecture;

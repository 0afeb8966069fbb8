-- A synchronous FIFO with generics for width and depth, full and empty
-- flags, and a testbench that fills, overfills and drains it.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity sync_fifo is
  generic (WIDTH : natural := 8; DEPTH : natural := 4);
  port (clk, rst : in std_logic;
        wr_en, rd_en : in std_logic;
        din : in std_logic_vector(WIDTH - 1 downto 0);
        dout : out std_logic_vector(WIDTH - 1 downto 0);
        full, empty : out std_logic;
        count : out natural range 0 to DEPTH);
end entity;

architecture rtl of sync_fifo is
  type mem_t is array (0 to DEPTH - 1) of std_logic_vector(WIDTH - 1 downto 0);
  signal mem : mem_t := (others => (others => '0'));
  signal rd_ptr, wr_ptr : natural range 0 to DEPTH - 1 := 0;
  signal n : natural range 0 to DEPTH := 0;
begin
  full <= '1' when n = DEPTH else '0';
  empty <= '1' when n = 0 else '0';
  count <= n;

  process (clk)
    variable wrote, read_one : boolean;
  begin
    if rising_edge(clk) then
      if rst = '1' then
        rd_ptr <= 0;
        wr_ptr <= 0;
        n <= 0;
        dout <= (others => '0');
      else
        wrote := wr_en = '1' and n < DEPTH;
        read_one := rd_en = '1' and n > 0;
        if wrote then
          mem(wr_ptr) <= din;
          wr_ptr <= (wr_ptr + 1) mod DEPTH;
        end if;
        if read_one then
          dout <= mem(rd_ptr);
          rd_ptr <= (rd_ptr + 1) mod DEPTH;
        end if;
        if wrote and not read_one then
          n <= n + 1;
        elsif read_one and not wrote then
          n <= n - 1;
        end if;
      end if;
    end if;
  end process;
end architecture;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity fifo_tb is
end entity;

architecture sim of fifo_tb is
  signal clk : std_logic := '0';
  signal rst : std_logic := '1';
  signal wr_en, rd_en : std_logic := '0';
  signal din, dout : std_logic_vector(7 downto 0);
  signal full, empty : std_logic;
  signal count : natural range 0 to 4;
  signal errors : natural := 0;
  signal running : boolean := true;
begin
  dut : entity work.sync_fifo
    generic map (WIDTH => 8, DEPTH => 4)
    port map (clk, rst, wr_en, rd_en, din, dout, full, empty, count);

  clock : process
  begin
    while running loop
      clk <= '0';
      wait for 5 ns;
      clk <= '1';
      wait for 5 ns;
    end loop;
    wait;
  end process;

  stim : process
    procedure check(cond : boolean; msg : string) is
    begin
      if not cond then
        report "check failed: " & msg severity error;
        errors <= errors + 1;
      end if;
    end procedure;
  begin
    din <= x"00";
    wait until rising_edge(clk);
    rst <= '0';
    wait until rising_edge(clk);
    check(empty = '1', "empty after reset");
    -- five writes into four places: the last is dropped
    for i in 1 to 5 loop
      din <= std_logic_vector(to_unsigned(i * 16 + i, 8));
      wr_en <= '1';
      wait until rising_edge(clk);
    end loop;
    wr_en <= '0';
    wait until rising_edge(clk);
    check(full = '1', "full after four writes");
    check(count = 4, "count 4");
    for i in 1 to 4 loop
      rd_en <= '1';
      wait until rising_edge(clk);
      wait for 1 ns;
      check(dout = std_logic_vector(to_unsigned(i * 17, 8)), "read " & integer'image(i));
    end loop;
    rd_en <= '0';
    wait until rising_edge(clk);
    check(empty = '1', "empty after draining");
    report "fifo test done, errors = " & integer'image(errors);
    running <= false;
    wait;
  end process;
end architecture;

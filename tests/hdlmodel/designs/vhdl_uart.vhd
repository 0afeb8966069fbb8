-- UART transmitter and receiver talking to each other, 8N1, with a
-- generic for the bit time in clock cycles.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity uart_tx is
  generic (CLKS_PER_BIT : integer := 4);
  port (clk, rst : in std_logic;
        start : in std_logic;
        data : in std_logic_vector(7 downto 0);
        tx : out std_logic;
        busy : out std_logic);
end entity uart_tx;

architecture rtl of uart_tx is
  type state_t is (IDLE, START_BIT, DATA_BITS, STOP_BIT);
  signal state : state_t := IDLE;
  signal shreg : std_logic_vector(7 downto 0) := (others => '0');
  signal cnt : integer range 0 to CLKS_PER_BIT - 1 := 0;
  signal bitn : integer range 0 to 7 := 0;
begin
  process (clk)
  begin
    if rising_edge(clk) then
      if rst = '1' then
        state <= IDLE;
        tx <= '1';
        busy <= '0';
      else
        case state is
          when IDLE =>
            tx <= '1';
            busy <= '0';
            if start = '1' then
              shreg <= data;
              state <= START_BIT;
              busy <= '1';
              cnt <= 0;
            end if;
          when START_BIT =>
            tx <= '0';
            if cnt = CLKS_PER_BIT - 1 then
              cnt <= 0;
              bitn <= 0;
              state <= DATA_BITS;
            else
              cnt <= cnt + 1;
            end if;
          when DATA_BITS =>
            tx <= shreg(bitn);
            if cnt = CLKS_PER_BIT - 1 then
              cnt <= 0;
              if bitn = 7 then
                state <= STOP_BIT;
              else
                bitn <= bitn + 1;
              end if;
            else
              cnt <= cnt + 1;
            end if;
          when STOP_BIT =>
            tx <= '1';
            if cnt = CLKS_PER_BIT - 1 then
              cnt <= 0;
              state <= IDLE;
            else
              cnt <= cnt + 1;
            end if;
        end case;
      end if;
    end if;
  end process;
end architecture rtl;

library ieee;
use ieee.std_logic_1164.all;

entity uart_rx is
  generic (CLKS_PER_BIT : integer := 4);
  port (clk : in std_logic;
        rx : in std_logic;
        data : out std_logic_vector(7 downto 0);
        valid : out std_logic);
end entity;

architecture rtl of uart_rx is
  type state_t is (IDLE, START_BIT, DATA_BITS, STOP_BIT);
  signal state : state_t := IDLE;
  signal cnt : integer := 0;
  signal bitn : integer := 0;
  signal shreg : std_logic_vector(7 downto 0) := (others => '0');
begin
  process (clk)
  begin
    if rising_edge(clk) then
      valid <= '0';
      case state is
        when IDLE =>
          if rx = '0' then
            state <= START_BIT;
            cnt <= 0;
          end if;
        when START_BIT =>
          if cnt = CLKS_PER_BIT / 2 - 1 then
            cnt <= 0;
            bitn <= 0;
            state <= DATA_BITS;
          else
            cnt <= cnt + 1;
          end if;
        when DATA_BITS =>
          if cnt = CLKS_PER_BIT - 1 then
            cnt <= 0;
            shreg <= rx & shreg(7 downto 1);
            if bitn = 7 then
              state <= STOP_BIT;
            else
              bitn <= bitn + 1;
            end if;
          else
            cnt <= cnt + 1;
          end if;
        when STOP_BIT =>
          if cnt = CLKS_PER_BIT - 1 then
            data <= shreg;
            valid <= '1';
            state <= IDLE;
            cnt <= 0;
          else
            cnt <= cnt + 1;
          end if;
      end case;
    end if;
  end process;
end architecture;

library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity uart_tb is
end entity;

architecture sim of uart_tb is
  constant CLK_PERIOD : time := 10 ns;
  signal clk : std_logic := '0';
  signal rst : std_logic := '1';
  signal start, busy, line_s, valid : std_logic;
  signal txdata, rxdata : std_logic_vector(7 downto 0);
  signal received : integer := 0;
  signal errors : integer := 0;
  signal done : boolean := false;
  type bytes_t is array (0 to 2) of std_logic_vector(7 downto 0);
  constant BYTES : bytes_t := (x"A5", x"3C", x"81");
begin
  clk <= not clk after CLK_PERIOD / 2 when not done else '0';

  tx_i : entity work.uart_tx generic map (CLKS_PER_BIT => 4)
    port map (clk => clk, rst => rst, start => start, data => txdata, tx => line_s, busy => busy);
  rx_i : entity work.uart_rx generic map (CLKS_PER_BIT => 4)
    port map (clk => clk, rx => line_s, data => rxdata, valid => valid);

  stim : process
  begin
    start <= '0';
    txdata <= (others => '0');
    wait for 25 ns;
    rst <= '0';
    for i in BYTES'range loop
      wait until rising_edge(clk);
      txdata <= BYTES(i);
      start <= '1';
      wait until rising_edge(clk);
      start <= '0';
      wait until busy = '0';
    end loop;
    wait for 100 ns;
    done <= true;
    wait;
  end process;

  check : process
  begin
    for i in BYTES'range loop
      wait until valid = '1';
      if rxdata /= BYTES(i) then
        report "byte " & integer'image(i) & " wrong: " & integer'image(to_integer(unsigned(rxdata))) severity error;
        errors <= errors + 1;
      else
        report "byte " & integer'image(i) & " = " & integer'image(to_integer(unsigned(rxdata)));
      end if;
      received <= received + 1;
    end loop;
    wait;
  end process;
end architecture;
